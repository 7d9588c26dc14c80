/*
 * Holds one handler for the whole process. ShowHelp passes the topic to it, so SetHelpHandler must
 * run first; with no handler, or an empty one, ShowHelp throws.
 */
#include "platform/help.h"

#include "platform/errors.h"

namespace zorvan {

namespace {

HelpHandler& Handler()
{
    static HelpHandler handler;
    return handler;
}

} // namespace

void SetHelpHandler(HelpHandler aHandler)
{
    Handler() = std::move(aHandler);
}

void ShowHelp(const QString& aTopic)
{
    if (!Handler())
        throw Exception(QStringLiteral("Справка недоступна: программа не подключила файл справки. "
                                       "Откройте справку из главного окна программы."));
    Handler()(aTopic);
}

} // namespace zorvan
