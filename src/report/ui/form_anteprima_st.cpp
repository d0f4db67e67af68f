#include "report/ui/form_anteprima_st.h"

#include "base/avvio.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_rtf.h"
#include "platform/rtf.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report/ui/form_an_st_parametri.h"
#include "report/ui/form_anteprima_st3.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

const QString filtroFile = u"Rich text files (*.rtf);;Files di testo (*.txt);;Tutti i files (*)"_s;
const QString senzaNome = u"SenzaNome"_s;

QPointer<TFormAnteprimaSt>& formGlobale()
{
    static const platform::StateReset reset{[] { formGlobale() = nullptr; }};
    static QPointer<TFormAnteprimaSt> form;
    return form;
}

void scollegaRoutine()
{
    StatoAnteprima& stato = statoAnteprima();
    stato.mostraFinestra = nullptr;
    stato.parametriAnteprima = nullptr;
    stato.cursoreAttesa = nullptr;
}

bool testoSemplice(const QString& nomeFile)
{
    return QFileInfo(nomeFile).suffix().compare(u"txt"_s, Qt::CaseInsensitive) == 0;
}

// An extension is looked for in the file-name part only.
QString conEstensioneRtf(const QString& nomeFile)
{
    return QFileInfo(nomeFile).suffix().isEmpty() ? nomeFile + u".rtf"_s : nomeFile;
}

QPushButton* pulsante(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QAction* voce(QMenu* menu, const QString& nome, const QString& testo,
              const QKeySequence& tasti = {})
{
    QAction* a = menu->addAction(testo);
    a->setObjectName(nome);
    if (!tasti.isEmpty())
        a->setShortcut(tasti);
    return a;
}

bool accessoEsporta()
{
    const auto& accesso = base::serviziAvvio().AccessoModulo;
    return !accesso || accesso(26, false, true);
}

}  // namespace

QPrinter& stampanteAnteprima()
{
    static QPrinter stampante(QPrinter::HighResolution);
    return stampante;
}

TFormAnteprimaSt::TFormAnteprimaSt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FormAnteprimaSt"_s);
    statoAnteprima().NomeDocumento = senzaNome;
    setWindowTitle(statoAnteprima().titoloFinestra);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    creaMenu(layout);

    FontStampa = new QLabel(this);
    FontStampa->setObjectName(u"FontStampa"_s);
    QFont base(u"Courier New"_s, 8);
    base.setStyleHint(QFont::TypeWriter);
    base.setFixedPitch(true);
    FontStampa->setFont(base);
    FontStampa->hide();

    Editor = new QTextEdit(this);
    Editor->setObjectName(u"Editor"_s);
    Editor->setLineWrapMode(QTextEdit::NoWrap);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    Editor->document()->setDefaultFont(base);
    layout->addWidget(Editor, 1);

    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(Label1);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    BitBtnStampa = pulsante(pannello, u"BitBtnStampa"_s, u"Stampa"_s);
    BitBtn4 = pulsante(pannello, u"BitBtn4"_s, u"Salva"_s);
    BitBtn3 = pulsante(pannello, u"BitBtn3"_s, u"Parametri"_s);
    BitBtnVisPag = pulsante(pannello, u"BitBtnVisPag"_s, u"Vis. Pag."_s);
    BitBtnEsci = pulsante(pannello, u"BitBtnEsci"_s, u"Esci"_s);
    for (QPushButton* b : {BitBtnStampa, BitBtn4, BitBtn3, BitBtnVisPag})
        pannello->righe()->addWidget(b);
    pannello->righe()->addStretch();
    pannello->righe()->addWidget(BitBtnEsci);
    layout->addWidget(pannello);

    connect(BitBtnStampa, &QPushButton::clicked, this, [this] { esegui([this] { stampa(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] {
        esegui([this] {
            if (salva())
                close();
        });
    });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { esegui([this] { parametri(); }); });
    connect(BitBtnVisPag, &QPushButton::clicked, this,
            [this] { esegui([this] { visualizzaPagine(); }); });
    connect(BitBtnEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(Editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        aggiornaModifica();
        PopupMenu1->popup(Editor->viewport()->mapToGlobal(punto));
    });

    sceltaFileApri = [this](const QString& cartella) {
        return QFileDialog::getOpenFileName(this, u"Apri"_s, cartella, filtroFile);
    };
    sceltaFileSalva = [this](const QString& proposto) {
        return QFileDialog::getSaveFileName(this, u"Salva con nome"_s, proposto, filtroFile);
    };
    dialogoStampa = [this](QPrinter& stampante) {
        QPrintDialog dialogo(&stampante, this);
        dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialogo.exec() == QDialog::Accepted;
    };
    dialogoImpostaStampante = [this](QPrinter& stampante) {
        QPageSetupDialog dialogo(&stampante, this);
        return dialogo.exec() == QDialog::Accepted;
    };
    paginaAnteprima = [](const QString& file) { MostraPaginaAnteprima(file); };

    new shell::ui::ContrattoFinestra(this, u"FormAnteprimaSt"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
}

TFormAnteprimaSt::~TFormAnteprimaSt()
{
    if (formGlobale() == this)
        scollegaRoutine();
}

void TFormAnteprimaSt::creaMenu(QVBoxLayout* layout)
{
    auto* barra = new QMenuBar(this);
    barra->setObjectName(u"MainMenu1"_s);
    layout->setMenuBar(barra);

    QMenu* file = barra->addMenu(u"&File"_s);
    Apri1 = voce(file, u"Apri1"_s, u"Apri"_s);
    Salva1 = voce(file, u"Salva1"_s, u"Salva"_s);
    SalvaConNome1 = voce(file, u"SalvaConNome1"_s, u"Salva con nome"_s);
    Stampa1 = voce(file, u"Stampa1"_s, u"Stampa"_s);
    ImpostaStampante1 = voce(file, u"ImpostaStampante1"_s, u"Imposta stampante"_s);
    file->addSeparator();
    Esci1 = voce(file, u"Esci1"_s, u"Esci"_s);

    MenuModifica = barra->addMenu(u"Modifica"_s);
    Taglia1 = voce(MenuModifica, u"Taglia1"_s, u"Taglia"_s, QKeySequence(u"Ctrl+X"_s));
    Copia1 = voce(MenuModifica, u"Copia1"_s, u"Copia"_s, QKeySequence(u"Ctrl+C"_s));
    Incolla1 = voce(MenuModifica, u"Incolla1"_s, u"Incolla"_s, QKeySequence(u"Ctrl+V"_s));
    Cancella1 = voce(MenuModifica, u"Cancella1"_s, u"Cancella"_s, QKeySequence(u"Ctrl+D"_s));
    SelezionaCopia1 =
        voce(MenuModifica, u"SelezionaCopia1"_s, u"Seleziona e copia"_s, QKeySequence(u"F5"_s));
    SelezionaTutto1 =
        voce(MenuModifica, u"SelezionaTutto1"_s, u"Seleziona tutto"_s, QKeySequence(u"Ctrl+A"_s));
    for (QAction* a : {Taglia1, Copia1, Incolla1, Cancella1, SelezionaCopia1, SelezionaTutto1})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    QMenu* caratteri = barra->addMenu(u"&Caratteri"_s);
    Font1 = voce(caratteri, u"Font1"_s, u"Font..."_s);

    QMenu* utilita = barra->addMenu(u"Utilità"_s);
    Parametri1 = voce(utilita, u"Parametri1"_s, u"Parametri"_s);
    Email1 = voce(utilita, u"Email1"_s, u"E-mail"_s);
    // The e-mail dialog does not exist yet.
    Email1->setEnabled(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(Taglia1);
    PopupMenu1->addAction(Copia1);
    PopupMenu1->addAction(Incolla1);

    connect(MenuModifica, &QMenu::aboutToShow, this, &TFormAnteprimaSt::aggiornaModifica);
    connect(Apri1, &QAction::triggered, this, [this] {
        esegui([this] {
            const QString nome = sceltaFileApri(base::CartellaScambioEspansa());
            if (nome.isEmpty())
                return;
            const platform::Result r = Open(nome);
            if (!r)
                base::MostraErrore(r.message);
        });
    });
    connect(Salva1, &QAction::triggered, this, [this] { esegui([this] { salva(); }); });
    connect(SalvaConNome1, &QAction::triggered, this,
            [this] { esegui([this] { salvaConNome(); }); });
    connect(Stampa1, &QAction::triggered, this, [this] { esegui([this] { stampa(); }); });
    connect(ImpostaStampante1, &QAction::triggered, this,
            [this] { esegui([this] { impostaStampante(); }); });
    connect(Esci1, &QAction::triggered, this, &QWidget::close);
    connect(Taglia1, &QAction::triggered, this, [this] { Editor->cut(); });
    connect(Copia1, &QAction::triggered, this, [this] { Editor->copy(); });
    connect(Incolla1, &QAction::triggered, this, [this] { Editor->paste(); });
    connect(Cancella1, &QAction::triggered, this,
            [this] { Editor->textCursor().removeSelectedText(); });
    connect(SelezionaCopia1, &QAction::triggered, this, [this] {
        Editor->selectAll();
        Editor->copy();
    });
    connect(SelezionaTutto1, &QAction::triggered, this, [this] { Editor->selectAll(); });
    connect(Font1, &QAction::triggered, this, [this] { esegui([this] { scegliFont(); }); });
    connect(Parametri1, &QAction::triggered, this, [this] { esegui([this] { parametri(); }); });
}

void TFormAnteprimaSt::esegui(const std::function<void()>& comando)
{
    base::ui::entryPoint(comando);
}

void TFormAnteprimaSt::mostraAnteprima()
{
    const StatoAnteprima& stato = statoAnteprima();
    QFont carattere = FontStampa->font();
    carattere.setPointSize(std::max(stato.dimensioneCarattere, 1));
    Editor->clear();
    Editor->document()->setDefaultFont(carattere);
    Editor->setCurrentFont(carattere);
    Editor->setPlainText(stato.righe.join(u'\n'));
    Editor->moveCursor(QTextCursor::Start);

    Label1->setText(stato.etichetta);
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, stato.etichettaRossa ? Qt::red : Qt::blue);
    Label1->setPalette(p);

    BitBtn3->setVisible(true);
    Parametri1->setVisible(true);
    BitBtn4->setVisible(false);
    setWindowTitle(stato.titoloFinestra);
    Editor->setReadOnly(false);
    Editor->document()->setModified(false);
    exec();
}

platform::Result TFormAnteprimaSt::Open(const QString& nomeFile)
{
    StatoAnteprima& stato = statoAnteprima();
    stato.NomeDocumento = nomeFile;
    setWindowTitle(stato.titoloFinestra + QFileInfo(nomeFile).fileName());
    const QString percorso = conEstensioneRtf(nomeFile);
    platform::Result esito;
    if (testoSemplice(percorso)) {
        QStringList righe;
        esito = platform::readTextLines(percorso, righe);
        if (esito)
            Editor->setPlainText(righe.join(u'\n'));
    } else {
        platform::RtfDocument documento;
        esito = base::ui::loadRtfFile(percorso, documento);
        if (esito)
            base::ui::fillTextDocument(documento, *Editor->document());
    }
    Editor->moveCursor(QTextCursor::Start);
    Editor->document()->setModified(false);
    return esito;
}

platform::Result TFormAnteprimaSt::scriviFile(const QString& nomeFile)
{
    if (testoSemplice(nomeFile))
        return platform::writeTextLines(nomeFile, Editor->toPlainText().split(u'\n'));
    const platform::RtfDocument documento = base::ui::rtfFromTextDocument(*Editor->document());
    return platform::writeWholeFile(nomeFile, platform::writeRtf(documento));
}

bool TFormAnteprimaSt::salva()
{
    if (!accessoEsporta())
        return false;
    const QString nome = statoAnteprima().NomeDocumento;
    if (nome == senzaNome)
        return salvaConNome();
    const QString percorso = conEstensioneRtf(nome);
    const platform::Result esito = scriviFile(percorso);
    if (!esito) {
        base::MostraErrore(u"Nel salvataggio "_s + percorso);
        return false;
    }
    Editor->document()->setModified(false);
    return true;
}

bool TFormAnteprimaSt::salvaConNome()
{
    if (!accessoEsporta())
        return false;
    StatoAnteprima& stato = statoAnteprima();
    QString proposto = stato.NomeDocumento;
    if (QFileInfo(proposto).isRelative())
        proposto = base::CartellaScambioEspansa() + proposto;
    const QString scelto = sceltaFileSalva(proposto);
    if (scelto.isEmpty())
        return false;
    stato.NomeDocumento = scelto;
    setWindowTitle(stato.titoloFinestra + QFileInfo(scelto).fileName());
    return salva();
}

bool TFormAnteprimaSt::stampaSu(QPrinter& stampante)
{
    bool riuscita = false;
    try {
        stampante.setDocName(statoAnteprima().NomeDocumento);
        Editor->print(&stampante);
        riuscita = stampante.printerState() != QPrinter::Error &&
                   stampante.printerState() != QPrinter::Aborted;
    } catch (const std::exception&) {
        riuscita = false;
    }
    if (!riuscita)
        base::MostraErrore(u"Stampa non riuscita: "_s + statoAnteprima().NomeDocumento);
    return riuscita;
}

void TFormAnteprimaSt::stampa()
{
    QPrinter& stampante = stampanteAnteprima();
    if (dialogoStampa(stampante))
        stampaSu(stampante);
}

void TFormAnteprimaSt::impostaStampante()
{
    dialogoImpostaStampante(stampanteAnteprima());
}

void TFormAnteprimaSt::visualizzaPagine()
{
    const QString file = base::PercorsoTmp(u"Anteprima.rtf"_s);
    const platform::Result esito = scriviFile(file);
    if (!esito) {
        base::MostraErrore(u"Nel salvataggio "_s + file);
        return;
    }
    paginaAnteprima(file);
}

void TFormAnteprimaSt::parametri()
{
    statoAnteprima().sceltiParametri = true;
    close();
}

void TFormAnteprimaSt::scegliFont()
{
    bool ok = false;
    const QFont scelto = QFontDialog::getFont(&ok, Editor->currentFont(), this);
    if (!ok)
        return;
    QTextCharFormat formato;
    formato.setFont(scelto);
    Editor->mergeCurrentCharFormat(formato);
}

void TFormAnteprimaSt::aggiornaModifica()
{
    const bool selezione = Editor->textCursor().hasSelection();
    Incolla1->setEnabled(!QApplication::clipboard()->text().isEmpty());
    Taglia1->setEnabled(selezione);
    Copia1->setEnabled(selezione);
    Cancella1->setEnabled(selezione);
}

void TFormAnteprimaSt::reject()
{
    if (Editor->document()->isModified()) {
        const QString domanda = u"Salvare le modifiche %1?"_s.arg(statoAnteprima().NomeDocumento);
        switch (base::ChiediDomanda(QString(), domanda, false, true)) {
            case base::RispostaSi:
                // Closing follows only a save that really happened.
                if (!salva())
                    return;
                break;
            case base::RispostaNo:
                break;
            default:
                return;
        }
    }
    QDialog::reject();
}

void TFormAnteprimaSt::done(int risultato)
{
    QDialog::done(risultato);
    Editor->clear();
    Editor->document()->setModified(false);
}

std::unique_ptr<TFormAnteprimaSt> CreaFormAnteprimaSt(QWidget* parent)
{
    auto form = std::make_unique<TFormAnteprimaSt>(parent);
    formGlobale() = form.get();
    StatoAnteprima& stato = statoAnteprima();
    stato.mostraFinestra = [] {
        if (TFormAnteprimaSt* f = FormAnteprimaSt())
            f->mostraAnteprima();
    };
    stato.parametriAnteprima = [](report::Griglia& griglia, int primaColonna, int ultimaColonna,
                                  QString& colonne, bool sceltaModo) {
        return ParametriAnteprima(griglia, primaColonna, ultimaColonna, colonne, sceltaModo);
    };
    stato.cursoreAttesa = [](bool attesa) {
        if (attesa)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    return form;
}

TFormAnteprimaSt* FormAnteprimaSt()
{
    return formGlobale().data();
}

void CaricaInfoRichEdit(QTextEdit* pannello, int flags, const QString& nomeBase, int numero)
{
    const AzioneInfo azione = preparaInfoRichEdit(flags, nomeBase, numero);
    if (!azione.esegui || !pannello)
        return;
    pannello->clear();
    platform::RtfDocument documento;
    if (azione.caricaFile && base::ui::loadRtfFile(azione.percorso, documento)) {
        base::ui::fillTextDocument(documento, *pannello->document());
        const QStringList righe = pannello->toPlainText().split(u'\n');
        const bool locale = (righe.size() > 1 && righe[1] == u"(Locale)"_s) ||
                            (righe.size() > 2 && righe[2] == u"(Locale)"_s);
        QPalette p = pannello->palette();
        p.setColor(QPalette::Base,
                   QApplication::palette().color(locale ? QPalette::ToolTipBase : QPalette::Base));
        pannello->setPalette(p);
        return;
    }
    pannello->setPlainText(azione.percorso);
}

void CaricaInfoJvRichEdit(QTextEdit* pannello, int flags, const QString& nomeBase, int numero)
{
    CaricaInfoRichEdit(pannello, flags, nomeBase, numero);
}

}  // namespace report::ui
