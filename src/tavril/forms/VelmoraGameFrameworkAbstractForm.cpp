/*
 * Builds a screen from its forms XML entry and a layout record, runs it and takes it down again.
 * ini() turns the entry's items into display objects, shows them and then tells listeners. Button
 * presses arrive as trigger events or, in the browser, as native pointer releases, and both routes
 * meet in reportAction(). close(), dispose() and the opening of another normal form all end in
 * disposeForm(), whose work is done once. Listeners and hooks may dispose the form in the middle
 * of a step, so formDisposed_ is checked again after the dispatches in ini() and reportAction().
 */
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/base/ClampedCast.h"
#include "platform/display/AnimationTicker.h"
#include "platform/display/tween/Tweener.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/VelmoraGameFrameworkEvent.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/depositary/VirtualDisplayObject.h"
#include "tavril/forms/FormEnvironment.h"
#include "tavril/forms/FormPopups.h"
#include "tavril/media/VelmoraGameFrameworkMusic.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"
#include "tavril/ui/VelmoraGameMultilanguageButton.h"
#include "tavril/ui/VelmoraGameMultilanguageTextField.h"

namespace display = platform::display;
using display::tween::Property;
using display::tween::TweenOptions;

namespace {

// To the nearest whole unit, halves upward (2.5 -> 3, -2.5 -> -2).
float roundHalfUp(double v) {
    return static_cast<float>(std::floor(v + 0.5));
}

// Layout records can leave a number unset as NaN. Each such value is replaced before it reaches a
// position, scale or size.
double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

bool browser() {
    return VelmoraGameFrameworkAddons::instance().isBrowser();
}

VelmoraGameFrameworkDepositaryManager& depositary() {
    return VelmoraGameFrameworkDepositaryManager::instance();
}

TweenOptions options(const char* transition, int delay = 0, std::function<void()> onComplete = nullptr) {
    TweenOptions o;
    o.transition = transition;
    o.delay = delay;
    o.onComplete = std::move(onComplete);
    return o;
}

// Moves a display object's values over frames, or puts them at their end at once without a tweening
// facility (then the completion runs at once too).
void tweenTo(const std::shared_ptr<display::DisplayObject>& target, int frames,
             const display::tween::Tweener::Values& values, TweenOptions o) {
    if (auto* tweens = FormEnvironment::tweens()) {
        tweens->to(target, frames, values, std::move(o));
        return;
    }
    // Only the four properties this file animates are applied here; any other is ignored.
    for (const auto& [property, value] : values) {
        switch (property) {
            case Property::X:
                target->setX(static_cast<float>(value));
                break;
            case Property::Y:
                target->setY(static_cast<float>(value));
                break;
            case Property::Scale:
                target->setScale(static_cast<float>(value));
                break;
            case Property::Alpha:
                target->setAlpha(static_cast<float>(value));
                break;
            default:
                break;
        }
    }
    // The completion runs inside this call, after the values are set. Without a tweening facility
    // the whole closing chain of a pop-up, up to disposeForm(), therefore finishes before close()
    // returns.
    if (o.onComplete)
        o.onComplete();
}

void stopTweens(const display::DisplayObject* target) {
    if (auto* tweens = FormEnvironment::tweens())
        tweens->removeTweens(target);
}

}  // namespace

// Only stores its arguments. Building waits for ini(), because self() and owner() need a
// shared_ptr that already holds the form, and none does during construction. A null entry is
// replaced by one without a document, so the opening can use entry_ with no null check.
VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm(Layer layer, Entry entry,
                                                                   OptionalFormParams params)
    : layer_(std::move(layer)), entry_(std::move(entry)), params_(std::move(params)) {
    if (!entry_)
        entry_ = std::make_shared<const FormStructure>(nullptr, std::string());
}

VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm(Layer layer, Entry entry)
    : VelmoraGameFrameworkAbstractForm(std::move(layer), std::move(entry), std::nullopt) {}

VelmoraGameFrameworkAbstractForm::~VelmoraGameFrameworkAbstractForm() = default;

std::shared_ptr<display::Sprite> VelmoraGameFrameworkAbstractForm::self() {
    return std::static_pointer_cast<display::Sprite>(shared_from_this());
}

platform::Owner VelmoraGameFrameworkAbstractForm::owner() {
    return platform::Owner(weak_from_this(), life_);
}

// --- opening ---------------------------------------------------------------------------------------------

void VelmoraGameFrameworkAbstractForm::ini() {
    // A second call does nothing, and a form disposed before its opening stays closed.
    if (opened_ || formDisposed_)
        return;
    opened_ = true;
    auto& fw = VelmoraGameFramework::instance();

    below_ = std::make_shared<display::Sprite>();
    gameContainer_ = std::make_shared<display::Sprite>();
    above_ = std::make_shared<display::Sprite>();
    addChild(below_);
    addChild(gameContainer_);
    addChild(above_);

    // The order matters: the elements are looked up in the template, and popupOpening() measures
    // the form, so it needs the elements in place.
    findTemplate();
    playMusic();
    buildElements();
    if (entry_->popup())
        popupOpening();
    // If the screen layer is already gone the form is not shown on it, but the rest of the opening
    // still runs.
    if (auto layer = layer_.lock())
        layer->addChild(self());

    // Movies advance only through the juggler. Without one they are not started and stay as they
    // were built.
    if (auto* juggler = FormEnvironment::juggler()) {
        for (const auto& movie : movies_) {
            movie->setLoop(true);
            movie->setCurrentFrame(0);
            movie->play();
            juggler->add(movie);
        }
    }

    // The framework's listeners hear of the opening first, then the form's own, then the
    // formOpened() hook. Any of them may dispose the form; without the check after each step, the
    // hook would run on a dead form and new listeners would be connected to it.
    fw.dispatchEventWith(VelmoraGameFrameworkEvent::FORM_OPEN, false,
                         VelmoraGameFrameworkEvent::Data{{"structure", entry_}});
    if (formDisposed_)
        return;
    dispatchEventWith(VelmoraGameFrameworkEvent::FORM_OPEN);
    if (formDisposed_)
        return;
    formOpened();
    if (formDisposed_)
        return;

    // Connected only after this form's own opening has been announced; earlier, a normal form
    // would receive its own event and dispose itself at once. Later openings of pop-ups leave this
    // form alone, while a normal form replaces it.
    formOpenListener_ = fw.addEventListener(
        VelmoraGameFrameworkEvent::FORM_OPEN,
        [this](const VelmoraGameFrameworkEvent& e) {
            const auto* opened = e.get<Entry>("structure");
            if (opened && *opened && !(*opened)->popup())
                disposeForm();
        },
        owner());
    // In the browser, presses are taken from the native stage when the pointer is released.
    // buildElement() leaves out the trigger listener for actions there, so one press is not
    // reported twice.
    if (browser()) {
        if (auto* stage = fw.stage()) {
            nativeClicks_ = stage->onPointer.connect(
                [this](const platform::PointerEvent& p) {
                    if (p.phase == platform::PointerEvent::Phase::Ended)
                        onNativePointer(p.x, p.y);
                },
                owner());
        }
    }
}

// Prefers the record's child "form" and falls back to the record itself. When the asset has no
// record, template_ stays null: buildElements() then only logs a warning, and the form opens
// without elements.
void VelmoraGameFrameworkAbstractForm::findTemplate() {
    auto& fw = VelmoraGameFramework::instance();
    auto record = depositary().getVirtualDisplayObjectByName(entry_->asset());
    if (!record) {
        fw.log({"Error VelmoraGameFrameworkAbstractForm: Virtual Display Object '" + entry_->mainClass() +
                "' is not exist"});
        return;
    }
    if (auto form = record->getChildrenByName("form")) {
        template_ = form;
        return;
    }
    fw.log({"Error VelmoraGameFrameworkAbstractForm: In virtual class '" + entry_->mainClass() +
            "' movie 'form' is not exist"});
    template_ = record;
}

// An entry without music makes no call to the player, so whatever is playing is left as it is.
void VelmoraGameFrameworkAbstractForm::playMusic() {
    std::string music = entry_->music();
    if (music.empty())
        return;
    VelmoraGameFrameworkMusic::instance().play(depositary().getMedia(std::nullopt, music), -1, 0, 1, 10);
}

void VelmoraGameFrameworkAbstractForm::buildElements() {
    auto& fw = VelmoraGameFramework::instance();
    if (!template_) {
        fw.log({"Warning. Structure don't exist"});
        return;
    }
    // Used only in the warning below; the asset name stands in for a template without a class
    // name.
    std::string templateName = template_->className().empty() ? entry_->asset() : template_->className();
    for (const auto& item : entry_->structure()) {
        // The template supplies the shape and the item picks it by name. An item with no matching
        // child is logged and skipped, and the others are still built.
        auto child = template_->getChildrenByName(item.name());
        if (!child) {
            fw.log({"Warning. Structure '" + templateName + "' don't have '" + item.name() + "' "});
            continue;
        }
        buildElement(*child, item);
    }
    // Element positions are relative to the template, so all three layers are shifted by its
    // rounded position. A template at x 10.5 moves them to 11; one without a finite position
    // leaves them at 0.
    float x = roundHalfUp(finiteOr(template_->x(), 0));
    float y = roundHalfUp(finiteOr(template_->y(), 0));
    below_->setPosition(x, y);
    gameContainer_->setPosition(x, y);
    above_->setPosition(x, y);
}

// Makes the display object for one item, chosen by the record's type: 2 is a text field, 1 a
// button, 0 a picture or movie. Any other type, or a class without textures, throws; the catch at
// the end logs it, so one bad item costs only itself and not the screen.
void VelmoraGameFrameworkAbstractForm::buildElement(const VirtualDisplayObject& record,
                                                    const FormStructureItem& item) {
    std::string className = record.className();
    try {
        std::shared_ptr<display::DisplayObject> element;
        switch (record.type()) {
            case 2: {
                auto field = getTextFieldByVirtualObject(record, item);
                place(*field, record, item);
                // The field and its wrapper are added together, which keeps both lists at matching
                // indexes. getFormMultilanguageTextFieldByName() depends on that.
                textFields_.push_back(field);
                multiTextFields_.push_back(
                    std::make_shared<VelmoraGameMultilanguageTextField>(field, item.uppercase()));
                element = field;
                break;
            }
            case 1: {
                auto textures = depositary().getTextures(std::nullopt, className);
                if (textures.empty())
                    throw std::runtime_error("no pictures named '" + className + "'");
                // The second texture is the pressed look. With a single texture the same picture
                // serves for both, and the button shrinks to 0.9 instead so that a press can still
                // be seen.
                auto button = std::make_shared<display::Button>(
                    textures[0], item.caption(), textures.size() > 1 ? textures[1] : textures[0]);
                try {
                    std::string align = item.fontAlign();
                    button->setFontName(item.fontName());
                    button->setFontSize(static_cast<float>(item.fontSize().value_or(0)));
                    button->setFontColor(item.fontColor().value_or(0));
                    button->setTextHAlign(display::hAlignFromName(align.empty() ? "center" : align));
                } catch (const std::exception&) {
                    // A label style that cannot be applied leaves the label as it is.
                }
                button->setScaleWhenDown(textures.size() == 1 ? 0.9f : 1.0f);
                button->setUseHandCursor(true);
                // Placed after the label and textures are set, since the right and bottom anchors
                // use the button's size.
                place(*button, record, item);

                const platform::Owner owner = this->owner();
                // The listener keeps its own copy of the sound name and looks the media up at each
                // press.
                if (std::string sound = item.sound(); !sound.empty()) {
                    buttonListeners_.push_back(button->addEventListener(
                        display::Event::TRIGGERED,
                        [sound](display::Event&) {
                            VelmoraGameFrameworkSound::instance().play(
                                depositary().getMedia(std::nullopt, sound));
                        },
                        owner));
                }
                if (!browser()) {
                    // A raw pointer, because a shared_ptr stored in the button's own listener
                    // would make the button keep itself alive.
                    display::Button* raw = button.get();
                    buttonListeners_.push_back(button->addEventListener(
                        display::Event::TRIGGERED,
                        [this, raw](display::Event&) { reportAction(raw->name()); }, owner));
                }
                buttons_.push_back(button);
                multiButtons_.push_back(
                    std::make_shared<VelmoraGameMultilanguageButton>(button, item.uppercase()));
                element = button;
                break;
            }
            case 0: {
                auto textures = depositary().getTextures(std::nullopt, className);
                if (textures.empty())
                    throw std::runtime_error("no pictures named '" + className + "'");
                // The record's frame count decides, not the number of textures: a count of 1, or
                // one that is not finite, gives a still image of the first texture.
                if (finiteOr(record.totalFrames(), 1) > 1) {
                    auto movie = std::make_shared<display::MovieClip>(textures, item.framerate());
                    // Pictures and movies take no touches, so one lying over a button does not
                    // catch the press meant for it.
                    movie->setTouchable(false);
                    place(*movie, record, item);
                    movies_.push_back(movie);
                    element = movie;
                } else {
                    auto image = std::make_shared<display::Image>(textures[0]);
                    image->setTouchable(false);
                    place(*image, record, item);
                    sprites_.push_back(image);
                    element = image;
                }
                break;
            }
            default:
                throw std::runtime_error("a layout record of kind " + std::to_string(record.type()));
        }
        (item.below() ? below_ : above_)->addChild(element);
    } catch (const std::exception& e) {
        VelmoraGameFramework::instance().log(
            {"Error. iniFormElement. '" + className + "' Error Initialise Form Element",
             std::string(e.what())});
    }
}

// Sets the position in three steps, each overriding the one before: the record's x and y, its dxX
// and dyY where finite, then the item's anchors. Both axes are handled separately, and the results
// are rounded to whole units.
void VelmoraGameFrameworkAbstractForm::place(display::DisplayObject& element,
                                             const VirtualDisplayObject& record,
                                             const FormStructureItem& item) {
    element.setName(record.name());
    double x = std::isfinite(record.dxX()) ? record.dxX() : record.x();
    double y = std::isfinite(record.dyY()) ? record.dyY() : record.y();
    element.setX(roundHalfUp(finiteOr(x, 0)));
    element.setY(roundHalfUp(finiteOr(y, 0)));
    // The scale has to be set before the anchors, because height() and width() below depend on it.
    element.setScaleX(static_cast<float>(finiteOr(record.scaleX(), 1)));
    element.setScaleY(static_cast<float>(finiteOr(record.scaleY(), 1)));

    auto& addons = VelmoraGameFrameworkAddons::instance();
    if (auto top = item.top())
        element.setY(roundHalfUp(addons.top() + *top));
    // Measured from the element's far edge: with addons.bottom() at 800, a distance of 20 and a
    // height of 50, y becomes 730. When both top and bottom are given, bottom wins; right wins
    // over left in the same way.
    if (auto bottom = item.bottom())
        element.setY(roundHalfUp(addons.bottom() - *bottom - element.height()));
    if (auto left = item.left())
        element.setX(roundHalfUp(addons.left() + *left));
    if (auto right = item.right())
        element.setX(roundHalfUp(addons.right() - *right - element.width()));
}

std::shared_ptr<display::TextField> VelmoraGameFrameworkAbstractForm::getTextFieldByVirtualObject(
    const VirtualDisplayObject& record, const std::optional<FormStructureItem>& item) {
    std::string text = record.text();
    std::string fontName = record.fontName();
    double fontSize = finiteOr(record.fontSize(), 12);
    double color = finiteOr(record.fontColor(), 0);
    std::string align = record.fontAlign();
    // Empty item texts never override, so an item cannot blank the record's text with an empty
    // caption. Numbers override whenever they are present, even when they are 0.
    if (item) {
        if (std::string caption = item->caption(); !caption.empty())
            text = caption;
        if (std::string name = item->fontName(); !name.empty())
            fontName = name;
        if (auto size = item->fontSize())
            fontSize = *size;
        if (auto c = item->fontColor())
            color = *c;
        if (std::string a = item->fontAlign(); !a.empty())
            align = a;
    }
    if (align.empty())
        align = "center";
    // A negative or non-finite box side becomes 0, and the colour is cut to its low 24 bits.
    auto field = std::make_shared<display::TextField>(
        static_cast<float>(std::max(0.0, finiteOr(record.width(), 0))),
        static_cast<float>(std::max(0.0, finiteOr(record.height(), 0))), text, fontName,
        static_cast<float>(fontSize),
        static_cast<std::uint32_t>(platform::clampedCast<std::uint64_t>(color) & 0xFFFFFFu));
    field->setHAlign(display::hAlignFromName(align));
    field->setTouchable(false);
    return field;
}

void VelmoraGameFrameworkAbstractForm::popupOpening() {
    const auto& resolution = VelmoraGameFrameworkAddons::instance().resolution();
    backdrop_ =
        std::make_shared<display::Quad>(static_cast<float>(resolution.width),
                                        static_cast<float>(resolution.height), entry_->popup_bg_color());
    backdrop_->setAlpha(0);
    // Index 0 puts the backdrop beneath the three layers added by ini(). As a child of the form it
    // also moves and scales with it.
    addChildAt(backdrop_, 0);

    // The pivot goes to the middle of the content so that the form scales around its centre.
    // Moving the position by the same amount keeps the picture still: for bounds of 800 by 600 at
    // 0,0, both shift by 400 and 300.
    auto bounds = localBounds();
    float px = bounds.x + bounds.width / 2;
    float py = bounds.y + bounds.height / 2;
    setPivot(px, py);
    setPosition(x() + px, y() + py);

    stopTweens(backdrop_.get());
    stopTweens(this);
    // With a count of 2 or more this backdrop stays fully transparent, so the dimming of stacked
    // pop-ups does not add up.
    if (FormPopups::count() <= 1)
        tweenTo(backdrop_, 30, {{Property::Alpha, entry_->popup_bg_alpha()}}, options("easeOutSine", 20));

    if (entry_->popup_tween() == "bottom") {
        // The resting place has to be read before the form is moved to the lower edge, as it is
        // where the slide ends.
        float target = y();
        setY(static_cast<float>(resolution.height));
        tweenTo(self(), 30, {{Property::Y, target}}, options("easeOutQuint"));
    } else {
        setScale(0);
        tweenTo(self(), 30, {{Property::Scale, 1}}, options("easeOutBack"));
    }
}

// --- actions ---------------------------------------------------------------------------------------------

void VelmoraGameFrameworkAbstractForm::reportAction(const std::string& value) {
    if (formDisposed_)
        return;
    // Listeners on the form come before the subclass hook.
    ActionEvent event(value);
    dispatchEvent(event);
    // A listener may have closed the screen (an instant change of screen): its hook does not run then.
    if (formDisposed_)
        return;
    formAction(value);
}

void VelmoraGameFrameworkAbstractForm::onNativePointer(float windowX, float windowY) {
    // Native releases reach every open form that listens, so only the one marked active may
    // answer.
    if (!active_ || formDisposed_)
        return;
    auto* layer = VelmoraGameFrameworkAddons::instance().tavril();
    if (!layer)
        return;
    ViewRectangle viewport = layer->viewport();
    const auto& design = VelmoraGameFrameworkAddons::instance().resolution();
    // Written as negations so that a NaN size is turned away together with zero and negative ones;
    // the divisions below need a positive size.
    if (!(viewport.width > 0) || !(viewport.height > 0))
        return;
    // Converts window to design coordinates. With a viewport starting at 100 and 400 wide and a
    // design width of 800, windowX 300 gives (300 - 100) * 800 / 400 = 400.
    float x = static_cast<float>((windowX - viewport.x) * design.width / viewport.width);
    float y = static_cast<float>((windowY - viewport.y) * design.height / viewport.height);
    // The first visible button in build order that contains the point wins, edges included. The
    // loop must end right after reportAction(), since a listener may dispose the form, which
    // empties buttons_.
    for (const auto& button : buttons_) {
        if (!button->visible())
            continue;
        auto b = button->getBounds(nullptr);
        if (x >= b.x && x <= b.x + b.width && y >= b.y && y <= b.y + b.height) {
            reportAction(button->name());
            return;
        }
    }
}

// --- closing ---------------------------------------------------------------------------------------------

void VelmoraGameFrameworkAbstractForm::detachButtons() {
    // Drops the sound listeners as well as the action ones. close() and disposeForm() may both
    // call this; the second time the list is empty.
    for (auto& c : buttonListeners_) c.disconnect();
    buttonListeners_.clear();
}

void VelmoraGameFrameworkAbstractForm::close(std::any value) {
    if (formDisposed_ || closing_)
        return;
    if (!browser())
        detachButtons();
    // A normal form goes at once; the code below is for pop-ups, which animate first and are
    // disposed at the end.
    if (!entry_->popup()) {
        disposeForm(std::move(value));
        return;
    }
    closing_ = true;
    // An opening animation may still be running and would go on changing the same values as the
    // closing one.
    stopTweens(backdrop_.get());
    stopTweens(this);
    // The steps below run later, so they hold the form weakly and do nothing if it is gone by
    // then.
    std::weak_ptr<display::DisplayObject> weak = self();
    bool bottom = entry_->popup_tween() == "bottom";
    float height = static_cast<float>(VelmoraGameFrameworkAddons::instance().resolution().height);
    auto finish = [weak, value]() {
        if (auto form = std::static_pointer_cast<VelmoraGameFrameworkAbstractForm>(weak.lock()))
            form->disposeForm(value);
    };
    // Runs once the backdrop has faded: the form slides down to the lower edge or shrinks and
    // fades, and finish then disposes it with the value given to close().
    auto animateOut = [weak, bottom, height, finish]() {
        auto form = weak.lock();
        if (!form)
            return;
        if (bottom)
            tweenTo(form, 15, {{Property::Y, height}}, options("easeInQuart", 0, finish));
        else
            tweenTo(form, 15, {{Property::Alpha, 0}, {Property::Scale, 0.5}},
                    options("easeInOutBack", 0, finish));
    };
    if (backdrop_) {
        // A backdrop that never became visible, as with stacked pop-ups or a close before its fade
        // began, has nothing to fade and gets 0 frames.
        int frames = backdrop_->alpha() > 0 ? 15 : 0;
        tweenTo(backdrop_, frames, {{Property::Alpha, 0}}, options("easeInOutBack", 0, animateOut));
    } else {
        animateOut();
    }
}

// Sends the display object's usual disposal through the form's own, so listeners and hooks still
// hear of the closing.
void VelmoraGameFrameworkAbstractForm::dispose() {
    disposeForm();
}

void VelmoraGameFrameworkAbstractForm::disposeForm(std::any value) {
    if (formDisposed_)
        return;
    // Set before anything else, so that a listener or hook calling close() or dispose() during the
    // steps below returns at once.
    formDisposed_ = true;
    auto& fw = VelmoraGameFramework::instance();

    // Listeners owned by the form are skipped from now on, also in a dispatch under way.
    life_.end();
    formOpenListener_.disconnect();
    nativeClicks_.disconnect();

    // The juggler has to let go of the movies first, or it would go on advancing them after they
    // are taken down.
    auto* juggler = FormEnvironment::juggler();
    for (const auto& movie : movies_) {
        if (juggler)
            juggler->remove(movie.get());
        movie->stop();
    }

    detachButtons();
    for (const auto& b : buttons_) b->removeFromParent(true);
    for (const auto& s : sprites_) s->removeFromParent(true);
    for (const auto& m : movies_) m->removeFromParent(true);
    for (const auto& t : textFields_) t->removeFromParent(true);
    buttons_.clear();
    sprites_.clear();
    movies_.clear();
    textFields_.clear();
    template_.reset();

    try {
        if (above_)
            above_->removeFromParent(true);
        if (below_)
            below_->removeFromParent(true);
        if (backdrop_) {
            stopTweens(backdrop_.get());
            backdrop_->removeFromParent(true);
        }
        removeFromParent();
    } catch (const std::exception&) {
        // The disposal goes on whatever failed while taking the layers down.
    }
    backdrop_.reset();

    for (const auto& b : multiButtons_) b->dispose();
    for (const auto& t : multiTextFields_) t->dispose();
    multiButtons_.clear();
    multiTextFields_.clear();

    // "value" is present only when one was given, so a listener can tell a plain close from one
    // with a result.
    VelmoraGameFrameworkEvent::Data data{{"name", entry_->name()}, {"structure", entry_}};
    if (value.has_value())
        data["value"] = value;
    // Announced while entry_ and gameContainer_ are still set, so that listeners and formClosed()
    // can read them. The elements and the template are already gone, and lookups by name find
    // nothing by now.
    fw.dispatchEventWith(VelmoraGameFrameworkEvent::FORM_CLOSE, false, std::move(data));
    dispatchEventWith(VelmoraGameFrameworkEvent::FORM_CLOSE);
    formClosed();

    // From here on formStructure() returns null.
    entry_.reset();
    if (gameContainer_)
        gameContainer_->removeFromParent(true);
    // Needed when disposal did not come through close(): an opening animation may still be running
    // on the form.
    stopTweens(this);
    // The qualified call runs the base class's disposal directly; a plain dispose() would come
    // back to this class's override.
    Sprite::dispose();
}

// --- lookups ---------------------------------------------------------------------------------------------

namespace {

// Returns the first match in build order when names repeat. A miss gives null and a log line that
// names the calling lookup, which is also what happens after disposal, when the lists are empty.
template <class List>
auto findByName(const List& list, const std::string& name, const char* lookup) -> typename List::value_type {
    for (const auto& e : list) {
        if (e && e->name() == name)
            return e;
    }
    VelmoraGameFramework::instance().log(
        {std::string("Error. ") + lookup + ". '" + name + "' is not exist on form. Check asset file"});
    return nullptr;
}

}  // namespace

std::shared_ptr<display::Button> VelmoraGameFrameworkAbstractForm::getFormButtonByName(
    const std::string& name) const {
    return findByName(buttons_, name, "getFormButtonByName");
}

std::shared_ptr<display::Image> VelmoraGameFrameworkAbstractForm::getFormImageByName(
    const std::string& name) const {
    return findByName(sprites_, name, "getFormImageByName");
}

std::shared_ptr<display::MovieClip> VelmoraGameFrameworkAbstractForm::getFormMovieByName(
    const std::string& name) const {
    return findByName(movies_, name, "getFormMovieByName");
}

std::shared_ptr<display::TextField> VelmoraGameFrameworkAbstractForm::getFormTextFieldByName(
    const std::string& name) const {
    return findByName(textFields_, name, "getFormtextByName");
}

std::shared_ptr<VelmoraGameMultilanguageButton>
VelmoraGameFrameworkAbstractForm::getFormMultilanguageButtonByName(const std::string& name) const {
    return findByName(multiButtons_, name, "getFormMultilanguageButtonByName");
}

std::shared_ptr<VelmoraGameMultilanguageTextField>
VelmoraGameFrameworkAbstractForm::getFormMultilanguageTextFieldByName(const std::string& name) const {
    // Found through the text-field list: the wrapper made for the field of that name.
    for (std::size_t i = 0; i < textFields_.size() && i < multiTextFields_.size(); ++i) {
        // Index i in both lists comes from the same item, so the name is compared on the field and
        // the wrapper is returned.
        if (textFields_[i]->name() == name)
            return multiTextFields_[i];
    }
    VelmoraGameFramework::instance().log({"Error. getFormMultilanguageTextFieldByName. '" + name +
                                          "' is not exist on form. Check asset file"});
    return nullptr;
}
