/*
 * Turns the page number in the model's params into a frame of the help picture, and does nothing
 * without a pop-up model or a picture.
 */
#include "view/popUps/PopUpHelp.h"

#include "model/IPopUpModel.h"
#include "platform/display/MovieClip.h"

void PopUpHelp::showParams() {
    auto model = std::dynamic_pointer_cast<IPopUpModel>(aModel());
    if (!model)
        return;
    auto pictures = getChildByClassName("AssetInterfaceHelpPictures");
    if (!pictures || !pictures->content())
        return;
    int page = model->params().toInt();
    if (page < 1)
        page = 1;
    // With five frames, page 5 sets index 4 and page 6 sets nothing.
    if (page <= pictures->content()->numFrames())
        pictures->content()->setCurrentFrame(page - 1);
}
