#pragma once

#include "AssetError.h"

namespace app::web {

// The error picture of the web build. The GPU display layer has failed, so the picture is an element of
// the page, laid over the whole window above the game's canvas: the package's picture
// dep/error/AssetError.png (768 x 1364, stretched like the stage) with a page button "btn" over the
// button drawn at BUTTON_RECT. The page side is the module's tbShowAssetError and tbAssetErrorButton.
class PageAssetError : public AssetError {
  public:
    static constexpr const char* PICTURE = "/package/dep/error/AssetError.png";
    static constexpr int WIDTH = 768;
    static constexpr int HEIGHT = 1364;
    // The drawn button "btn" in picture pixels.
    struct Rect {
        int x, y, width, height;
    };
    static constexpr Rect BUTTON_RECT = {164, 958, 440, 132};

    static void registerClass();

    // Throws std::runtime_error when the page could not show it or has no button.
    void show(platform::NativeStage& stage) override;
    void onButtonClick(std::function<void()> onClick) override;
};

}  // namespace app::web
