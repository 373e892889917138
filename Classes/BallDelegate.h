#pragma once
// Told by the ball when the flight of a batted ball has ended.

class BallDelegate {
public:
    virtual ~BallDelegate() = default;
    virtual void returnDone() = 0;
};
