#pragma once

// What the play field needs of the screen that hosts it (the level screen): the level's start time, the
// star display and the hand-over of the result to the progress engine.
//
// Contract for implementers: levelStartTimeMs() is on the clock of VelmoraEnvironment (clock->nowMs())
// and moves forward by the length of every pause, so now - start is the time played.
class IGameLevelHost {
  public:
    virtual ~IGameLevelHost() = default;
    virtual double levelStartTimeMs() const = 0;
    // Shows the number of stars picked up.
    virtual void setStars(unsigned stars) = 0;
    // The level's result: the win flag, the time played in milliseconds and the stars picked up.
    virtual void completeLevel(bool win, double levelTimeMs, unsigned stars) = 0;
};
