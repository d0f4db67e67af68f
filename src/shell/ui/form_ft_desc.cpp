/*
 * Edits a long text kept in the shared notes state: showEvent loads statoNote().Memo1 into the
 * editor each time the dialog appears, and only OK writes the editor's lines back and accepts.
 * Leggi and Salva get a path from the replaceable scegliFile callback and pass it to leggiFile or
 * salvaFile, which record the file in statoNote().ultimoFile so that the next chooser starts from
 * its folder. Every text change, resize and option toggle refreshes the line and character
 * counter, which counts through righe(). The Mantieni option turns word wrap off and hides
 * Ripartisci.
 */
#include "shell/ui/form_ft_desc.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Auto-default is off, so a command button that takes focus does not become the button the Enter
// key presses.
QPushButton* pulsante(const QString& nome, const QString& testo, QWidget* parent)
{
    auto* p = new QPushButton(traduci(testo), parent);
    p->setObjectName(nome);
    p->setAutoDefault(false);
    return p;
}

QCheckBox* casella(const QString& nome, const QString& testo, QWidget* parent)
{
    auto* c = new QCheckBox(traduci(testo), parent);
    c->setObjectName(nome);
    return c;
}

// Description and pattern pairs separated by '|': text files first, then all files; the default
// scegliFile passes this to ScegliFileStd.
const QString filtroTesti = u"File di testo|*.txt|Tutti i file|*.*"_s;

}  // namespace

TFormFtDesc::TFormFtDesc(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormFtDesc"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Inserisci descrizione lunga"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(u"Memo1"_s);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"Label1"_s);

    m_buttonLeggi = pulsante(u"ButtonLeggi"_s, u"Leggi"_s, this);
    m_buttonSalva = pulsante(u"ButtonSalva"_s, u"Salva"_s, this);
    m_buttonAllinea = pulsante(u"ButtonAllinea"_s, u"Allinea"_s, this);
    m_buttonAllinea->setToolTip(traduci(u"Allinea l’intero testo giustificandolo"_s));
    m_buttonCopia = pulsante(u"ButtonCopia"_s, u"Copia"_s, this);
    m_buttonIncolla = pulsante(u"ButtonIncolla"_s, u"Incolla"_s, this);
    m_checkBoxMantieni = casella(u"CheckBoxMantieni"_s, u"Mantieni il ritorno daccapo"_s, this);
    m_checkBoxRipartisci = casella(u"CheckBoxRipartisci"_s, u"Ripartisci"_s, this);
    m_checkBoxBlocca = casella(u"CheckBoxBlocca"_s, u"blocca"_s, this);
    // Starts hidden; aggiornaOpzioni shows it once Mantieni or Ripartisci is checked.
    m_checkBoxBlocca->hide();
    m_checkBoxAperturaAuto = casella(u"CheckBoxAperturaAuto"_s, u"Apertura auto"_s, this);
    m_checkBoxMaxLunghezza = casella(u"CheckBoxMaxLunghezza"_s, u"Max lunghezza righe"_s, this);

    auto* pannello = new PannelloPulsanti(this);
    pannello->righe()->addWidget(m_label1);
    pannello->righe()->addStretch(1);
    // Neither OK nor Annulla is made the default button, so Enter has no dialog button to press
    // while the user types.
    const base::ui::OkCancelButtons okAnnulla =
        base::ui::addOkCancel(pannello->righe(), pannello,
                              {.okName = u"ButtonOk"_s,
                               .cancelName = u"ButtonAnnulla"_s,
                               .okDefault = false,
                               .autoDefault = false});
    m_buttonOk = okAnnulla.ok;
    m_buttonAnnulla = okAnnulla.cancel;

    auto* comandi = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_buttonLeggi, m_buttonSalva, m_buttonAllinea,
                                                      m_buttonCopia, m_buttonIncolla})
        comandi->addWidget(w);
    comandi->addStretch(1);
    auto* opzioni = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_checkBoxMantieni, m_checkBoxRipartisci, m_checkBoxBlocca,
                                         m_checkBoxAperturaAuto, m_checkBoxMaxLunghezza})
        opzioni->addWidget(w);
    opzioni->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comandi);
    layout->addWidget(m_memo1, 1);
    layout->addLayout(opzioni);
    layout->addWidget(pannello);

    m_contratto =
        new ContrattoFinestra(this, u"FormFtDesc"_s, ContrattoFinestra::Tipo::Ridimensionabile);
    m_contratto->setLarghezzaMinima(354);
    m_contratto->conservaTimbroLingua();

    // Leggi and Salva call the chooser through this member, so replacing it after construction
    // lets them run without a file dialog; an empty result means nothing was chosen.
    scegliFile = [](const QString& cartella, bool salva) {
        return ScegliFileStd(QString(), QString(), cartella, QString(), filtroTesti, salva);
    };

    // The flag is set before accept, so a caller reading confermato() after exec sees it;
    // showEvent clears it for the next showing.
    connect(m_buttonOk, &QPushButton::clicked, this, [this] {
        m_confermato = true;
        statoNote().Memo1 = righe();
        accept();
    });
    connect(m_buttonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonLeggi, &QPushButton::clicked, this, [this] {
        // The chooser starts from the folder CartellaDiFileODati picks from the exchange folder
        // and the last file used; false asks for a file to read.
        const QString scelto = scegliFile(
            base::CartellaDiFileODati(base::cartelle().CartellaScambio, statoNote().ultimoFile),
            false);
        if (!scelto.isEmpty())
            (void)leggiFile(scelto);
    });
    connect(m_buttonSalva, &QPushButton::clicked, this, [this] {
        const QString scelto = scegliFile(
            base::CartellaDiFileODati(base::cartelle().CartellaScambio, statoNote().ultimoFile),
            true);
        if (!scelto.isEmpty())
            (void)salvaFile(scelto);
    });
    connect(m_buttonAllinea, &QPushButton::clicked, this, &TFormFtDesc::Allinea);
    connect(m_buttonCopia, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_memo1->toPlainText()); });
    connect(m_buttonIncolla, &QPushButton::clicked, this, [this] {
        // The whole text is replaced, not inserted at the cursor, and only when TestoAppunti
        // reports that it found text.
        if (QString testo; base::ui::TestoAppunti(testo))
            m_memo1->setPlainText(testo);
    });
    connect(m_memo1, &QPlainTextEdit::textChanged, this, &TFormFtDesc::aggiornaContatore);
    connect(m_checkBoxMantieni, &QCheckBox::toggled, this, &TFormFtDesc::aggiornaOpzioni);
    connect(m_checkBoxRipartisci, &QCheckBox::toggled, this, &TFormFtDesc::aggiornaOpzioni);

    resize(600, 400);
    // Applies the initial check states once, so wrap mode, visibility and counter agree before the
    // first toggle.
    aggiornaOpzioni();
}

// The resolved path, not the one chosen, is the one checked, read and remembered. Content made
// only of blanks counts as empty: lines "  " and "" join to "  ", which trims to nothing.
bool TFormFtDesc::leggiFile(const QString& scelto)
{
    // A file that is missing, unreadable or empty leaves the text as it is, and says so.
    const QString percorso = platform::findExistingPath(scelto);
    if (!QFileInfo(percorso).isFile()) {
        base::ErrorePiuTr(scelto, u" non trovato"_s);
        return false;
    }
    QStringList righe;
    if (const platform::Result letto = platform::readTextLines(percorso, righe); !letto) {
        base::ErroreTrPiu(u"Lettura file "_s, percorso + u": "_s + letto.message);
        return false;
    }
    if (righe.join(QString()).trimmed().isEmpty()) {
        base::AvvisoTrPiu(u"Il file è vuoto: "_s, percorso);
        return false;
    }
    // Lines are joined with '\n', the same separator righe() splits on.
    m_memo1->setPlainText(righe.join(u'\n'));
    statoNote().ultimoFile = percorso;
    return true;
}

bool TFormFtDesc::salvaFile(const QString& percorso)
{
    // The name with its added extension is the one written and remembered in ultimoFile.
    const QString nome = base::AggiungiEstensione(percorso, u"txt"_s);
    if (!platform::writeTextLines(nome, righe())) {
        base::ErroreTrPiu(u"Scrittura non riuscita: "_s, nome);
        return false;
    }
    statoNote().ultimoFile = nome;
    return true;
}

void TFormFtDesc::Allinea()
{
    m_memo1->setPlainText(AllineaTesto(righe()));
}

void TFormFtDesc::showEvent(QShowEvent* event)
{
    // The editor is refilled from the shared buffer each time, so text left after Annulla, which
    // never writes Memo1, is gone at the next showing.
    m_confermato = false;
    m_memo1->setPlainText(statoNote().Memo1.join(u'\n'));
    QDialog::showEvent(event);
    // Called after the base show, so the counter reflects the text just loaded.
    aggiornaContatore();
}

void TFormFtDesc::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    aggiornaContatore();
}

// Empty text gives no lines rather than one empty line, and a final newline adds no empty line:
// "a\nb\n" splits to "a", "b", "" and the last is dropped, giving two lines; "\n" gives one empty
// line.
QStringList TFormFtDesc::righe() const
{
    const QString testo = m_memo1->toPlainText();
    if (testo.isEmpty())
        return {};
    QStringList r = testo.split(u'\n');
    if (testo.endsWith(u'\n'))
        r.removeLast();
    return r;
}

void TFormFtDesc::aggiornaContatore()
{
    // The line count comes from righe(), so a trailing newline is not counted as a line; the
    // character count is the raw text length.
    m_label1->setText(TestoContatoreNote(int(righe().size()), int(m_memo1->toPlainText().size())));
}

void TFormFtDesc::aggiornaOpzioni()
{
    const bool mantieni = m_checkBoxMantieni->isChecked();
    // With Mantieni, lines are not wrapped at all; otherwise they wrap at the editor's width.
    m_memo1->setLineWrapMode(mantieni ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    m_checkBoxRipartisci->setVisible(!mantieni);
    // Only ever shows the hidden "blocca" box; nothing here hides it again.
    if (mantieni || m_checkBoxRipartisci->isChecked())
        m_checkBoxBlocca->setVisible(true);
    aggiornaContatore();
}

}  // namespace shell::ui
