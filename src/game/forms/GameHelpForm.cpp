/*
 * Pages through a clip whose current frame is the only record of the page, so opening and paging
 * both go through show, which also updates the counter.
 */
#include "game/forms/GameHelpForm.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

int GameHelpForm::page() const {
    return movie_ ? movie_->currentFrame() : 0;
}

void GameHelpForm::formOpened() {
    movie_ = getFormMovieByName("movie");
    txt_ = getFormTextFieldByName("txt");
    double p = 1;
    if (formParams() && !formParams()->empty() && formParams()->front().is_number()) {
        p = formParams()->front().get<double>();
        if (!std::isfinite(p))
            p = 1;
    }
    if (movie_)
        movie_->stop();
    const int total = movie_ ? std::max(1, movie_->numFrames()) : 1;
    int frame = 0;
    // Pages count from 1 and frames from 0: page 3 of 15 gives frame 2, page 20 gives 14 and page
    // -2 gives 0.
    if (p != 0)
        frame = std::clamp(static_cast<int>(std::floor(p)), 1, total) - 1;
    show(frame);
}

void GameHelpForm::show(int frame) {
    const int total = movie_ ? std::max(1, movie_->numFrames()) : 1;
    // Adding total before the second remainder lets a negative frame wrap: with 15 pages, -1
    // becomes 14.
    frame = ((frame % total) + total) % total;
    if (movie_)
        movie_->setCurrentFrame(frame);
    if (txt_)
        txt_->setText(std::to_string(frame + 1) + "/" + std::to_string(total));
}

void GameHelpForm::formAction(const std::string& value) {
    if (value == "next_btn")
        show(page() + 1);
    else if (value == "prev_btn")
        show(page() - 1);
    else if (value == "play_btn")
        close();
}
