#include "shell/dravex_binding.h"

#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/program_name.h"
#include "platform/threads.h"
#include "platform/user_interaction.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Sizes of the buffers the library reads and writes; each keeps room for the zero.
constexpr std::size_t kNameBufferSize = DRAVEX_NAME_BUFFER_SIZE;
constexpr std::size_t kPromptBufferSize = DRAVEX_PROMPT_BUFFER_SIZE;
constexpr std::size_t kAboutBufferSize = DRAVEX_ABOUT_BUFFER_SIZE;

const QString kNamePrompt = QStringLiteral("Введите имя нового объекта:");
constexpr char kProductKey[] = "Zorvan";
// The family's first year: the about box shows "1979-<release year> (<version id>)".
const QString kFirstYear = QStringLiteral("1979");
const QString kMessageCaption = zorvan::kProgramName;
const QString kLoadFailedMessage = QStringLiteral("Ошибка: %1. Ненайдена или испорчена библиотека %2");

std::atomic<std::uintptr_t> g_ownerWindow {0};

// A zero-filled buffer of `size` bytes starting with `text`, cut so that at least one
// terminating zero remains.
std::vector<char> MakeBuffer(std::size_t size, const QByteArray& text)
{
    std::vector<char> buffer(size, '\0');
    const std::size_t length = std::min(static_cast<std::size_t>(text.size()), size - 1);
    std::memcpy(buffer.data(), text.constData(), length);
    return buffer;
}

// The text of a buffer up to its first zero; a buffer the library left without one
// ends at its last byte, so nothing beyond the buffer is ever read.
QString BufferText(std::vector<char>& buffer)
{
    buffer.back() = '\0';
    return zorvan::FromCp1251Z(QByteArray(buffer.data(), static_cast<qsizetype>(buffer.size())));
}

} // namespace

TLibraryDravex::TLibraryDravex()
{
    Q_ASSERT(zorvan::IsMainThread());
    const QString path = LibraryPath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        fdwErr = kDravexErrorNotFound;
    } else {
        // All symbols are resolved at load time: a library that lacks something it
        // uses then fails here, with a message, instead of ending the program at the
        // first call of the missing function.
        auto library = std::make_unique<QLibrary>(path);
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (library->load()) {
            fhDLLInst = std::move(library);
        } else {
            qWarning("Shared library not loaded: %s", qUtf8Printable(library->errorString()));
            fdwErr = kDravexErrorDamaged;
            fComment = kLoadFailedMessage.arg(QString::number(fdwErr), QString::fromLatin1(kDravexLibraryFileName));
        }
    }
    if (!fComment.isEmpty()) {
        zorvan::UserInteraction().MessageBox(
            kMessageCaption, fComment, zorvan::MessageKind::Error, {zorvan::MessageAnswer::Ok});
    }
}

TLibraryDravex::~TLibraryDravex()
{
    if (fhDLLInst)
        fhDLLInst->unload();
}

QFunctionPointer TLibraryDravex::Get_FUNC(const char* aNameFunct) const
{
    if (!fhDLLInst || aNameFunct == nullptr)
        return nullptr;
    return fhDLLInst->resolve(aNameFunct);
}

QString TLibraryDravex::ИмяНовогоОбъекта(const QString& aСтарыйПуть)
{
    std::vector<char> name = MakeBuffer(kNameBufferSize, zorvan::ToCp1251(aСтарыйПуть));
    std::vector<char> prompt = MakeBuffer(kPromptBufferSize, zorvan::ToCp1251(kNamePrompt));

    // Declared after the buffers, so the library is unloaded first and the buffers are
    // freed after it on every way out, an exception from the export included.
    const TLibraryDravex library;
    const auto nameObj = reinterpret_cast<TDravexNameObjFunc>(library.Get_FUNC("NameObj"));
    if (nameObj == nullptr)
        return QString();

    // The library receives the addresses of these variables; the answer is read from
    // our own buffer, whatever the library does with the variables.
    char* nameArg = name.data();
    char* promptArg = prompt.data();
    if (!nameObj(&nameArg, &promptArg, true, 0, 0, OwnerWindow()))
        return QString();
    return BufferText(name);
}

void TLibraryDravex::ОПрограмме(const QString& aInfo, const QString& aYear, const QString& aAppVerID)
{
    QString years = kFirstYear + QLatin1Char('-') + aYear;
    if (!aAppVerID.trimmed().isEmpty())
        years += QStringLiteral(" (") + aAppVerID + QLatin1Char(')');
    // Without the library file the program tells its version in a box of its own, so
    // that the command always shows something.
    if (!QFileInfo::exists(LibraryPath())) {
        zorvan::UserInteraction().MessageBox(QStringLiteral("О программе"), aInfo + QLatin1Char('\n') + years,
            zorvan::MessageKind::Information, {zorvan::MessageAnswer::Ok});
        return;
    }
    const std::vector<char> info = MakeBuffer(kAboutBufferSize, zorvan::ToCp1251(aInfo));
    const std::vector<char> yearsText = MakeBuffer(kAboutBufferSize, zorvan::ToCp1251(years));

    const TLibraryDravex library;
    const auto about = reinterpret_cast<TDravexAboutFunc>(library.Get_FUNC("About"));
    if (about == nullptr)
        return;
    about(info.data(), kProductKey, yearsText.data(), OwnerWindow());
}

void TLibraryDravex::SetOwnerWindow(std::uintptr_t aOwner)
{
    g_ownerWindow.store(aOwner);
}

std::uintptr_t TLibraryDravex::OwnerWindow()
{
    return g_ownerWindow.load();
}

QString TLibraryDravex::LibraryPath()
{
    const QString folder = zorvan::Folder(zorvan::FolderKind::Program);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return QString();
    return zorvan::JoinPath(folder, QString::fromLatin1(kDravexLibraryFileName));
}
