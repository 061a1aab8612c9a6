#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The cross-promotion screen "ads": four of the maker's other games ("b1" to "b4"), each opening its
// Google Play page on Android, its App Store page on iOS, else its page on the maker's site; next leads
// to the mode selection.
//
// A more-games view (the list of the maker's games the add-ons can fetch) can take the four tiles' place:
// with a view source set, the screen puts what it gives into its game layer and hides the tiles; without
// one, or when it gives nothing, the tiles stay.
class GameAdsForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameAdsForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

    struct Product {
        const char* googlePlay;
        const char* appStore;
        const char* web;
    };
    // The products of "b1" to "b4".
    static const std::array<Product, 4>& products();

    using MoreGamesView = std::function<std::shared_ptr<platform::display::DisplayObject>()>;
    static void setMoreGamesView(MoreGamesView source);

  protected:
    void formOpened() override;
    void formAction(const std::string& value) override;
};
