#pragma once

// Told of the window's close requests while closing is prevented.
class WindowListener
{
public:
    virtual ~WindowListener() = default;
    virtual void onWindowClose() = 0;
};
