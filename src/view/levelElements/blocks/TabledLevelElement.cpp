/*
 * Applies one table row to a level element and builds the registry factories that do so. A factory
 * hands its row to the constructor, which sets the touch action and flags; create adds the clip,
 * sound and adapter once the base creation has run. Empty strings in the row leave the matching
 * setting alone.
 */
#include "view/levelElements/blocks/TabledLevelElement.h"

#include "view/levelElements/settings/AdapterRegistry.h"

TabledLevelElement::TabledLevelElement(BlockClass row, std::shared_ptr<IModel> aModel,
                                       std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)), row_(std::move(row)) {
    if (!row_.touchAction.empty())
        setTouchAction(row_.touchAction);
    setIsCompositePart(row_.compositePart);
    setNeedGetContent(row_.ownPicture);
}

void TabledLevelElement::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    if (!row_.animationClassName.empty())
        setAnimationClassName(row_.animationClassName);
    if (!row_.soundRemoveId.empty())
        setSoundRemoveId(row_.soundRemoveId);
    // An adapter already present is kept, so a repeated create does not replace it.
    // shared_from_this needs an owning shared_ptr, so this step cannot move into the constructor.
    if (!row_.adapter.empty() && !adapter())
        setAdapter(
            AdapterRegistry::make(row_.adapter, std::static_pointer_cast<LevelElement>(shared_from_this())));
}

ClassEntries tabledClassEntries(const std::vector<BlockClass>& rows) {
    ClassEntries entries;
    entries.reserve(rows.size());
    // Each factory captures its own copy of the row, so it does not depend on rows after the
    // return.
    for (const auto& row : rows)
        entries.emplace_back(
            std::string(Imports::LEVEL_ELEMENTS) + row.name,
            [row](std::shared_ptr<IModel> m, std::shared_ptr<IController> c) -> std::shared_ptr<IViewObject> {
                return std::make_shared<TabledLevelElement>(row, std::move(m), std::move(c));
            });
    return entries;
}
