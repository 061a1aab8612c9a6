#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/display/Button.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "tavril/forms/FormParams.h"
#include "tavril/forms/FormStructure.h"

class VirtualDisplayObject;
class VelmoraGameMultilanguageButton;
class VelmoraGameMultilanguageTextField;

// The base of every screen. It builds the screen from its forms XML entry and the entry's template (the
// layout record named by `asset`, narrowed to its child "form"), animates pop-ups in and out, reports
// button presses through formAction, closes itself when another normal form opens, and disposes all it
// built.
//
// Children, bottom to top: the pop-up backdrop (pop-ups only), the lower layer (items marked `below`),
// the game container (the form class's own display objects) and the upper layer (all other items).
//
// Creation has two steps, both run by the form manager: the constructor keeps the screen layer, the
// entry and the params; ini() runs the whole opening (music, elements, pop-up animation, "game_form_open",
// formOpened). Then formCreated() runs: the place for what a screen sets up after the base's part of its
// creation, which therefore is not there yet while formOpened runs.
class VelmoraGameFrameworkAbstractForm : public platform::display::Sprite {
  public:
    using Layer = std::shared_ptr<platform::display::Sprite>;
    using Entry = std::shared_ptr<const FormStructure>;

    // "game_form_action" on the form itself, with the triggered button's item name.
    class ActionEvent : public platform::display::Event {
      public:
        explicit ActionEvent(std::string value) : Event(FORM_ACTION), value_(std::move(value)) {}
        const std::string& value() const { return value_; }

      private:
        static constexpr const char* FORM_ACTION = "game_form_action";
        std::string value_;
    };

    VelmoraGameFrameworkAbstractForm(Layer layer, Entry entry, OptionalFormParams params);
    VelmoraGameFrameworkAbstractForm(Layer layer, Entry entry);
    ~VelmoraGameFrameworkAbstractForm() override;

    // The opening (once only).
    void ini();

    // Closes the form; the value travels in "game_form_close". A pop-up animates out first.
    void close(std::any value = {});
    // Set by the form manager on the top form of its stack.
    void setActivate(bool active) { active_ = active; }
    bool active() const { return active_; }
    // Whether the form has been disposed (a late close or dispose does nothing).
    bool formDisposed() const { return formDisposed_; }
    // Disposes the form with a value (see close for the usual way).
    void disposeForm(std::any value = {});
    void dispose() override;

    // --- getters --------------------------------------------------------------------------------------
    const Entry& formStructure() const { return entry_; }
    const OptionalFormParams& formParams() const { return params_; }
    const std::shared_ptr<platform::display::Sprite>& gameContainer() const { return gameContainer_; }
    const std::shared_ptr<platform::display::Sprite>& formContainerAbove() const { return above_; }
    const std::shared_ptr<platform::display::Sprite>& formContainerBelow() const { return below_; }
    const std::shared_ptr<VirtualDisplayObject>& virtualTemplate() const { return template_; }
    const std::vector<std::shared_ptr<platform::display::Image>>& formSprites() const { return sprites_; }
    const std::vector<std::shared_ptr<platform::display::MovieClip>>& formMovies() const { return movies_; }
    const std::vector<std::shared_ptr<platform::display::Button>>& formButtons() const { return buttons_; }
    const std::vector<std::shared_ptr<platform::display::TextField>>& formTextFields() const {
        return textFields_;
    }
    // The pop-up backdrop (null for a normal form or once disposed).
    const std::shared_ptr<platform::display::Quad>& popupBackdrop() const { return backdrop_; }

    // --- lookups: the first element of that instance name, or null with an "Error." line -------------
    std::shared_ptr<platform::display::Button> getFormButtonByName(const std::string& name) const;
    std::shared_ptr<platform::display::Image> getFormImageByName(const std::string& name) const;
    std::shared_ptr<platform::display::MovieClip> getFormMovieByName(const std::string& name) const;
    std::shared_ptr<platform::display::TextField> getFormTextFieldByName(const std::string& name) const;
    std::shared_ptr<VelmoraGameMultilanguageButton> getFormMultilanguageButtonByName(
        const std::string& name) const;
    std::shared_ptr<VelmoraGameMultilanguageTextField> getFormMultilanguageTextFieldByName(
        const std::string& name) const;

    // A text field from a text-field layout record: the record's box; the item's caption, else the
    // record's text; font name, size, colour and alignment from the item's `font` where given, else from
    // the record ("center" when both leave the alignment empty). It takes no touches.
    static std::shared_ptr<platform::display::TextField> getTextFieldByVirtualObject(
        const VirtualDisplayObject& record, const std::optional<FormStructureItem>& item = std::nullopt);

  protected:
    // The hooks, empty here.
    virtual void formOpened() {}
    virtual void formClosed() {}
    virtual void formAction(const std::string& value) { (void)value; }
    // Runs right after the opening, before the form manager puts the form on its stack.
    virtual void formCreated() {}

    // Reports a button's action: "game_form_action" on the form, then formAction.
    void reportAction(const std::string& value);

  private:
    friend class VelmoraGameFrameworkFormManager;

    void findTemplate();
    void playMusic();
    void buildElements();
    void buildElement(const VirtualDisplayObject& record, const FormStructureItem& item);
    void place(platform::display::DisplayObject& element, const VirtualDisplayObject& record,
               const FormStructureItem& item);
    void popupOpening();
    void detachButtons();
    void onNativePointer(float windowX, float windowY);
    std::shared_ptr<platform::display::Sprite> self();
    // The form as the owner of its listeners: held while one runs, and none runs once it is disposed.
    platform::Owner owner();

    // Weak: the screen layer holds the form, not the other way round.
    std::weak_ptr<platform::display::Sprite> layer_;
    Entry entry_;
    OptionalFormParams params_;
    std::shared_ptr<platform::display::Sprite> below_;
    std::shared_ptr<platform::display::Sprite> gameContainer_;
    std::shared_ptr<platform::display::Sprite> above_;
    std::shared_ptr<platform::display::Quad> backdrop_;
    std::shared_ptr<VirtualDisplayObject> template_;
    std::vector<std::shared_ptr<platform::display::Image>> sprites_;
    std::vector<std::shared_ptr<platform::display::MovieClip>> movies_;
    std::vector<std::shared_ptr<platform::display::Button>> buttons_;
    std::vector<std::shared_ptr<platform::display::TextField>> textFields_;
    std::vector<std::shared_ptr<VelmoraGameMultilanguageButton>> multiButtons_;
    std::vector<std::shared_ptr<VelmoraGameMultilanguageTextField>> multiTextFields_;
    std::vector<platform::Connection> buttonListeners_;
    platform::Connection formOpenListener_;
    platform::Connection nativeClicks_;
    // Ends at disposal, so listeners owned by the form are skipped from then on.
    platform::Lifetime life_;
    bool opened_ = false;
    bool closing_ = false;
    bool active_ = false;
    bool formDisposed_ = false;
};
