#pragma once

namespace toolkit {

// A page that wants a say when the user asks to go back (Escape, Alt+Left, the mouse's back
// button). The navigator asks its top page first; when the page does not take the request,
// the navigator pops it.
class BackGuard
{
public:
    virtual ~BackGuard() = default;

    // True when the page handled the request itself and the route must stay.
    virtual bool takeBackRequest() = 0;
};

} // namespace toolkit
