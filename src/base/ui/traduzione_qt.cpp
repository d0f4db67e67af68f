/*
 * Puts Qt's own dialogs and formats into Italian. It does this with a QTranslator subclass that
 * answers a fixed set of texts, Qt's qtbase_it translation file, an application-wide event filter
 * that resizes the file dialog when it is shown, and the Italian default locale.
 * caricaTraduzioniQt installs each piece on the application and finds earlier ones by object name
 * among the application's direct children, so a repeated call adds no second copy.
 * impostaLocaleSistemaItaliano sets LC_ALL only long enough for Qt to take Italian as its system
 * locale, and then puts the variable back.
 */
#include "base/ui/traduzione_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

/// Texts of Qt 6.4 that Debian's qtbase_it.qm does not hold under their current context.
class TestiMancantiQt : public QTranslator {
public:
    // Returns the Italian text on a match and an empty string otherwise, which Qt takes as no
    // translation. The disambiguation and the plural count are ignored. The first table must match
    // both context and text; the print table matches the text only, and only for the print-related
    // context prefixes checked below.
    QString translate(const char* contesto, const char* testo, const char* /*disambiguazione*/,
                      int /*n*/) const override
    {
        struct Voce {
            const char* contesto;
            const char* testo;
            const char16_t* italiano;
        };
        static constexpr Voce voci[] = {
            {"QAbstractFileIconProvider", "Drive", u"Unità"},
            {"QAbstractFileIconProvider", "Folder", u"Cartella"},
            {"QAbstractFileIconProvider", "Shortcut", u"Collegamento"},
            {"QAbstractFileIconProvider", "Unknown", u"Sconosciuto"},
        };
        for (const Voce& v : voci)
            if (qstrcmp(contesto, v.contesto) == 0 && qstrcmp(testo, v.testo) == 0)
                return QString::fromUtf16(v.italiano);
        // The print dialog's texts new in Qt 6.4, whichever of its classes asks.
        struct VoceStampa {
            const char* testo;
            const char16_t* italiano;
        };
        static constexpr VoceStampa stampa[] = {
            {"Pages", u"Pagine"},
            {"Double Sided Printing", u"Stampa fronte/retro"},
            {"Off", u"Disattivata"},
            {"Long side binding", u"Rilegatura sul lato lungo"},
            {"Short side binding", u"Rilegatura sul lato corto"},
            {"Specify pages or ranges separated by commas. Ranges are specified by two numbers "
             "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             u"Indicare le pagine o gli intervalli separati da virgole; un intervallo \u00e8 dato "
             u"da "
             u"due numeri separati da un trattino. Per esempio 3,5-7,9 stampa le pagine 3, 5, 6, "
             u"7 e 9."},
            {"Advanced", u"Avanzate"},
            {"There are conflicts in some options. Please fix them.",
             u"Alcune opzioni sono in conflitto: correggerle."},
            {"Invalid Pages Definition", u"Pagine indicate non valide"},
            {"%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, "
             "'-' to define ranges and make sure ranges do not intersect with each other.",
             u"%1 non segue la sintassi corretta: separare pagine e intervalli con ',', indicare "
             u"gli intervalli con '-' e fare in modo che non si sovrappongano."},
            {"Duplex Settings Conflicts", u"Conflitto nelle impostazioni fronte/retro"},
            {"There are conflicts in duplex settings. Do you want to fix them?",
             u"Le impostazioni fronte/retro sono in conflitto. Correggerle?"},
            {"Advanced Option Conflicts", u"Conflitto nelle opzioni avanzate"},
            {"There are conflicts in some advanced options. Do you want to fix them?",
             u"Alcune opzioni avanzate sono in conflitto. Correggerle?"},
            {"Page Setup Conflicts", u"Conflitto nell'impostazione della pagina"},
            {"There are conflicts in page setup options. Do you want to fix them?",
             u"Le opzioni di impostazione della pagina sono in conflitto. Correggerle?"},
            {"Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one "
             "of those options off.",
             u"Le opzioni 'Pagine per foglio' e 'Insieme di pagine' non si possono usare "
             u"insieme.\nDisattivarne una."},
        };
        // A null context becomes an empty view, so none of the prefixes match and only the first
        // table could have answered.
        const QByteArrayView classe(contesto ? contesto : "");
        if (classe.startsWith("QPrint") || classe.startsWith("QPageSetup") ||
            classe.startsWith("QUnixPrint") || classe.startsWith("QCups"))
            for (const VoceStampa& v : stampa)
                if (qstrcmp(testo, v.testo) == 0)
                    return QString::fromUtf16(v.italiano);
        return {};
    }
    // QTranslator reports itself empty when no file was loaded. This class loads none and holds
    // its texts in code, so it overrides that report.
    bool isEmpty() const override { return false; }
};

/// Qt sizes the file dialog's size, kind and date columns for English samples, so the
/// Italian headings ("Dimensione", "Data di modifica") and kinds were cut: those columns
/// follow their contents, and the dialog gets room for the name beside them.
class ColonneDialogoFile : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // As a filter on the application it sees every object's events. Only a Show event on a
        // QFileDialog is acted on; the base call returns false, so the event always goes on to the
        // dialog.
        if (evento->type() == QEvent::Show)
            if (auto* dialogo = qobject_cast<QFileDialog*>(oggetto))
                adatta(*dialogo);
        return QObject::eventFilter(oggetto, evento);
    }

private:
    static void adatta(QFileDialog& dialogo)
    {
        auto* vista = dialogo.findChild<QTreeView*>(u"treeView"_s);
        // When there is no "treeView" child, nothing is changed. The property marks a dialog as
        // done, so a dialog shown a second time keeps any widths and size the user has set.
        if (!vista || dialogo.property("colonneAdattate").toBool())
            return;
        dialogo.setProperty("colonneAdattate", true);
        QHeaderView* intestazione = vista->header();
        // Column 0, the name, keeps its own mode; the columns from 1 on fit their contents.
        for (int c = 1; c < intestazione->count(); ++c)
            intestazione->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        const QRect area = dialogo.screen()->availableGeometry();
        const QSize prima = dialogo.size();
        // The dialog never shrinks. For a 1920×1040 available area and a 600×400 dialog: width
        // max(600, min(900, 1880)) = 900, height max(400, min(520, 980)) = 520.
        const QSize dopo(std::max(prima.width(), std::min(900, area.width() - 40)),
                         std::max(prima.height(), std::min(520, area.height() - 60)));
        if (dopo == prima)
            return;
        // Grown around its centre, and kept on the screen.
        const QPoint angolo = dialogo.pos() - QPoint((dopo.width() - prima.width()) / 2,
                                                     (dopo.height() - prima.height()) / 2);
        dialogo.resize(dopo);
        // right() and bottom() are inclusive, hence the +1. When the dialog is larger than the
        // area, the outer max wins and the dialog is pinned to the area's left or top edge.
        dialogo.move(std::max(area.left(), std::min(angolo.x(), area.right() + 1 - dopo.width())),
                     std::max(area.top(), std::min(angolo.y(), area.bottom() + 1 - dopo.height())));
    }
};

}  // namespace

void impostaLocaleSistemaItaliano()
{
    // Set-but-empty is told apart from unset, so the restore below brings back exactly the earlier
    // state.
    const bool impostata = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray prima = qgetenv("LC_ALL");
    qputenv("LC_ALL", QByteArrayLiteral("it_IT"));
    (void)QLocale::system().name();
    if (impostata)
        qputenv("LC_ALL", prima);
    else
        qunsetenv("LC_ALL");
}

bool caricaTraduzioniQt(QCoreApplication& applicazione)
{
    // Qt's own formatting (spin boxes, the about box's memory figures) follows the
    // program's language, not the session's; the program's dates and numbers are
    // formatted by its own routines anyway.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));

    const QString colonne = u"colonne_dialogo_file"_s;
    // The filter is parented to the application, which deletes it.
    if (!applicazione.findChild<ColonneDialogoFile*>(colonne, Qt::FindDirectChildrenOnly)) {
        auto* filtro = new ColonneDialogoFile(&applicazione);
        filtro->setObjectName(colonne);
        applicazione.installEventFilter(filtro);
    }

    const QString nome = u"qtbase_it"_s;
    // Once qtbase_it is installed, the supplement and the filter were already handled by the call
    // that installed it.
    if (applicazione.findChild<QTranslator*>(nome, Qt::FindDirectChildrenOnly))
        return true;
    const QString mancanti = u"qtbase_it_mancanti"_s;
    // Qt asks the most recently installed translator first. The supplement goes in before
    // qtbase_it, so it only answers texts that qtbase_it returns empty.
    if (!applicazione.findChild<QTranslator*>(mancanti, Qt::FindDirectChildrenOnly)) {
        // If installation fails, the unique_ptr deletes the supplement at scope end. On success,
        // ownership passes to the application as its parent.
        auto supplemento = std::make_unique<TestiMancantiQt>();
        supplemento->setObjectName(mancanti);
        if (QCoreApplication::installTranslator(supplemento.get()))
            supplemento.release()->setParent(&applicazione);
    }
    auto traduttore = std::make_unique<QTranslator>();
    traduttore->setObjectName(nome);
    // Qt's own translations folder is tried first, then the "translations" folder beside the
    // executable.
    const QStringList cartelle{
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(u"translations"_s),
    };
    for (const QString& cartella : cartelle) {
        // A translator that is loaded but fails to install is not kept; the next folder is tried
        // with the same object.
        if (traduttore->load(nome, cartella) &&
            QCoreApplication::installTranslator(traduttore.get())) {
            traduttore.release()->setParent(&applicazione);
            return true;
        }
    }
    // The locale, the file-dialog filter and the supplement stay in place even when the file did
    // not load.
    return false;
}

}  // namespace base::ui
