/*
 * Supplies Russian for a short table of toolkit texts through a translator added to the
 * application once, beside the translators already installed.
 */
#include "platform/ui/toolkit_texts.h"

#include <QCoreApplication>

#include <cstring>

namespace zorvan {

namespace {

struct TText {
    const char* context;
    const char* source;
    const char* russian;
};

// The file-type names of the file dialogs (the icon provider's context).
constexpr TText kTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
    {"QAbstractFileIconProvider", "Unknown", "Неизвестный"},
};

const QString kObjectName = QStringLiteral("zorvanToolkitTextsRu");

} // namespace

QString TToolkitTextsRu::translate(const char* aContext, const char* aSourceText, const char*, int) const
{
    if (!aContext || !aSourceText)
        return {};
    // Both context and source must match exactly; "Folder" asked for in another context falls
    // through to the null string below, on which Qt asks the next translator.
    for (const TText& text : kTexts)
        if (std::strcmp(aContext, text.context) == 0 && std::strcmp(aSourceText, text.source) == 0)
            return QString::fromUtf8(text.russian);
    return {};
}

void InstallToolkitTextsRu(QCoreApplication& aApplication)
{
    // The class has no Q_OBJECT, so the type alone would match other QTranslator children; the
    // object name tells this one apart.
    if (aApplication.findChild<TToolkitTextsRu*>(kObjectName, Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new TToolkitTextsRu(&aApplication);
    translator->setObjectName(kObjectName);
    QCoreApplication::installTranslator(translator);
}

} // namespace zorvan
