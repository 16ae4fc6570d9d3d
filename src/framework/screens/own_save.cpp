/*
 * Turns the exceptions of a write into a plain yes or no.
 */
#include "framework/screens/own_save.h"

#include "framework/screens/screen.h"

namespace kesta {

bool tryToSave(Screen& screen, const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const Cancelled&) {
        // A cancelled write counts as not done, but without a message.
        return false;
    } catch (const Error& error) {
        screen.msgbox("S存檔不成功,請重存!\n" + error.message());
        return false;
    }
}

} // namespace kesta
