#include "game/forms/GameAdsForm.h"

#include "game/forms/GameFormTools.h"
#include "game/forms/GameRoutes.h"
#include "tavril/VelmoraGameFramework.h"

namespace {

GameAdsForm::MoreGamesView& moreGamesView() {
    static GameAdsForm::MoreGamesView source;
    return source;
}

}  // namespace

const std::array<GameAdsForm::Product, 4>& GameAdsForm::products() {
    static const std::array<Product, 4> table = {{
        {"https://play.google.com/store/apps/details?id=com.quorvex.piggyrun",
         "https://apps.apple.com/app/piggy-run/id1028406701",
         "https://www.quorvex.com/games/"
         "piggy-run?utm_campaign=trufflebash_piggyrun&utm_source=promo&utm_medium=game"},
        {"https://play.google.com/store/apps/details?id=com.quorvex.henhouse",
         "https://apps.apple.com/app/hen-house/id1028406702",
         "https://www.quorvex.com/games/"
         "hen-house?utm_campaign=trufflebash_henhouse&utm_source=promo&utm_medium=game"},
        {"https://play.google.com/store/apps/details?id=com.quorvex.tractortrouble",
         "https://apps.apple.com/app/tractor-trouble/id1028406703",
         "https://www.quorvex.com/games/"
         "tractor-trouble?utm_campaign=trufflebash_tractor&utm_source=promo&utm_medium=game"},
        {"https://play.google.com/store/apps/details?id=com.quorvex.sheepleap",
         "https://apps.apple.com/app/sheep-leap/id1028406704",
         "https://www.quorvex.com/games/"
         "sheep-leap?utm_campaign=trufflebash_sheepleap&utm_source=promo&utm_medium=game"},
    }};
    return table;
}

void GameAdsForm::setMoreGamesView(MoreGamesView source) {
    moreGamesView() = std::move(source);
}

void GameAdsForm::formOpened() {
    if (!moreGamesView())
        return;
    auto view = moreGamesView()();
    if (!view)
        return;
    for (int k = 1; k <= 4; ++k) GameFormTools::hide(getFormButtonByName("b" + std::to_string(k)));
    gameContainer()->addChild(view);
}

void GameAdsForm::formAction(const std::string& value) {
    if (value == "next_btn") {
        VelmoraGameFramework::instance().goToForm("select_type");
        return;
    }
    for (std::size_t k = 0; k < products().size(); ++k) {
        if (value != "b" + std::to_string(k + 1))
            continue;
        const Product& product = products()[k];
        if (GameFormTools::android())
            GameRoutes::open(product.googlePlay);
        else if (GameFormTools::ios())
            GameRoutes::open(product.appStore);
        else
            GameRoutes::open(product.web);
        return;
    }
}
