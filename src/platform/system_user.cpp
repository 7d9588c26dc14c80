/*
 * Asks the password database for the effective user's login name, and falls back to the USER
 * variable when that yields nothing.
 */
#include "platform/system_user.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace zorvan {

bool CurrentUserName(QString& aName)
{
    aName.clear();
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to suggest; the buffer is then 16384 bytes.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        aName = QString::fromLocal8Bit(found->pw_name);
    if (aName.isEmpty())
        aName = qEnvironmentVariable("USER");
    return !aName.isEmpty();
}

} // namespace zorvan
