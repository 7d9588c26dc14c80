/*
 * Keeps a window's commands in a vector and looks them up by a linear search on the name. State
 * works out what a command shows now, and Run asks State again before it calls the handler.
 */
#include "shell/command_registry.h"

#include <algorithm>

#include "model/exception.h"

namespace {

const QString kUnavailable = QStringLiteral("Недоступно: %1");
const QString kNeverCarriedOut = QStringLiteral("команда не выполняется в этой версии программы");

} // namespace

TMainFormCommand& TCommandRegistry::Add(TMainFormCommand aCommand)
{
    if (Find(aCommand.name))
        throw EZorvanException(QStringLiteral("Команда \"%1\" объявлена дважды.").arg(aCommand.name));
    m_commands.push_back(std::move(aCommand));
    // The reference holds until the next Add, which may move the vector's elements.
    return m_commands.back();
}

const TMainFormCommand* TCommandRegistry::Find(const QString& aName) const
{
    const auto found = std::find_if(
        m_commands.begin(), m_commands.end(), [&](const TMainFormCommand& aCommand) { return aCommand.name == aName; });
    return found == m_commands.end() ? nullptr : &*found;
}

TCommandState TCommandRegistry::State(const QString& aName) const
{
    const TMainFormCommand* command = Find(aName);
    if (!command)
        return {false, QString(), QString()};
    TCommandState state;
    if (!command->run) {
        // hasHandler picks the reason, awaits or the fixed text, which goes on a second line under
        // the hint or, without one, the caption.
        const QString missing = !command->hasHandler ? kNeverCarriedOut : command->awaits;
        const QString base = command->hint.isEmpty() ? command->caption : command->hint;
        state.enabled = false;
        state.hint = base + QStringLiteral("\n") + kUnavailable.arg(missing);
        return state;
    }
    if (command->rule)
        state = command->rule();
    // Without a rule the default state stands: enabled, with empty texts.
    return state;
}

void TCommandRegistry::Run(const QString& aName) const
{
    const TMainFormCommand* command = Find(aName);
    if (!command || !command->run || !State(aName).enabled)
        return;
    command->run();
}
