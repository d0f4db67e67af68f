// Every caption of every window is shown whole on a 1366 x 768 screen: button, check box,
// radio button, label and tab texts fit the width their window gives them.

#include "analysis/ui/form_analisi_dati.h"
#include "analysis/ui/form_grafico.h"
#include "analysis/ui/form_grafico_multi.h"
#include "analysis/ui/form_pbilanc.h"
#include "analysis/ui/form_pricerc.h"
#include "analysis/ui/form_psalmen.h"
#include "analysis/ui/form_psaltot.h"
#include "app/programma.h"
#include "archive/caricamento.h"
#include "archive/ui/form_agg_cap.h"
#include "archive/ui/form_ar_note.h"
#include "archive/ui/form_cat_multi.h"
#include "archive/ui/form_inser.h"
#include "archive/ui/form_ricer.h"
#include "base/ui/form_dir_lav.h"
#include "base/ui/form_domand.h"
#include "base/ui/form_info.h"
#include "base/ui/testo_dati.h"
#include "cashbook/ui/form_categ.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_pconti.h"
#include "cashbook/ui/form_pmod_daa.h"
#include "cashbook/ui/form_pn_pers.h"
#include "cashbook/ui/form_pr_nota.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_psccont.h"
#include "cashbook/ui/form_pscheda.h"
#include "cashbook/ui/form_pscsche.h"
#include "cashbook/ui/form_reg_multipla.h"
#include "cashbook/ui/form_ric_cat.h"
#include "cashbook/ui/form_tab_pnota.h"
#include "cashbook/ui/form_tab_sch.h"
#include "docprint/ui/form_ditta_fe.h"
#include "docprint/ui/form_doc_xml.h"
#include "docstore/ui/form_crea_sc.h"
#include "docstore/ui/form_exp_edi.h"
#include "docstore/ui/form_leg_pfc.h"
#include "docstore/ui/form_mod_pfc.h"
#include "docstore/ui/form_scaden.h"
#include "mail/archivio_fe.h"
#include "mail/ui/form_calc.h"
#include "mail/ui/form_calc_date.h"
#include "mail/ui/form_calc_in.h"
#include "mail/ui/form_con_xml.h"
#include "mail/ui/form_editor_lettere.h"
#include "mail/ui/form_email.h"
#include "mail/ui/form_vista_html.h"
#include "mail/ui/form_vs_xml3.h"
#include "mail/ui/form_wri_domande.h"
#include "mail/ui/form_write_doc.h"
#include "report/stampa_griglia.h"
#include "report/ui/form_an_st_parametri.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/form_anteprima_st3.h"
#include "report/ui/form_antp_st.h"
#include "report/ui/form_exp_tot.h"
#include "report/ui/form_leggi_tab.h"
#include "report/ui/form_mod_col.h"
#include "report/ui/form_scnfil.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/form_tabell.h"
#include "shell/accessi_modifica.h"
#include "shell/ui/form_about.h"
#include "shell/ui/form_agg.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/form_dati_password.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/form_ft_desc.h"
#include "shell/ui/form_help_html.h"
#include "shell/ui/form_leggi_nome_link.h"
#include "shell/ui/form_leggi_pdp.h"
#include "shell/ui/form_leggi_str.h"
#include "shell/ui/form_log_doc.h"
#include "shell/ui/form_mes_in_memo.h"
#include "shell/ui/form_messaggio.h"
#include "shell/ui/form_paragrafo.h"
#include "shell/ui/form_password.h"
#include "shell/ui/form_salva_dati.h"
#include "shell/ui/form_sc_allineam.h"
#include "shell/ui/form_sc_tipo.h"
#include "shell/ui/form_vis_log.h"
#include "shell/ui/form_vis_man.h"
#include "shell_ui/form1_fixture.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The offscreen screen of this test is the smallest the program is used on.
const bool schermo = [] {
    // Runs during static initialization, so the offscreen platform and its 1366 x 768 screen file
    // are already set in the environment when the fixture creates the application object; the
    // platform plugin is read only at that point.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + testsupport::sourceRoot().toUtf8() +
                                   "/tests/app/schermo_1366x768.json");
    // The value has no meaning of its own; TheTestRunsOnA1366By768Screen reads it, and then checks
    // the real screen size.
    return true;
}();

/// The text as drawn: "&&" is one "&", a single "&" marks the shortcut and is not drawn.
QString testoMostrato(const QString& testo)
{
    // Example: "Salva && &Chiudi" becomes "Salva \x01 &Chiudi", then "Salva \x01 Chiudi", then
    // "Salva & Chiudi". The placeholder keeps each doubled ampersand from being removed along with
    // the shortcut marks.
    QString t = testo;
    t.replace(u"&&"_s, QString(QChar(1)));
    t.remove(u'&');
    t.replace(QChar(1), u'&');
    return t;
}

// A caption with line breaks is drawn one line at a time, so the width it needs is that of its
// widest line. An empty text gives 0.
int larghezzaTesto(const QFontMetrics& fm, const QString& testo)
{
    int massimo = 0;
    for (const QString& riga : testoMostrato(testo).split(u'\n'))
        massimo = std::max(massimo, fm.horizontalAdvance(riga));
    return massimo;
}

// One caption that does not fit. controllo is the report name and also the key used to drop
// duplicates; serve is the width needed and ha is the width the control has, both in pixels.
struct Taglio {
    std::string controllo;
    std::string testo;
    int serve = 0;
    int ha = 0;
};

/// The width the button's text needs beside the style's margins, indicator and icon.
int larghezzaPulsante(const QAbstractButton* b)
{
    // Each kind of button adds its own style metrics to the text width. An icon adds its width
    // plus a 4-pixel gap.
    const QStyle* st = b->style();
    int w = larghezzaTesto(b->fontMetrics(), b->text());
    const int icona = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    // A check box needs room for the text, the icon, the indicator and the spacing between the
    // indicator and the label.
    if (qobject_cast<const QCheckBox*>(b))
        return w + icona + st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
               st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    if (qobject_cast<const QRadioButton*>(b))
        return w + icona + st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
               st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
    // For a tool button, only the frame is added to the text width; the icon counts only when it
    // sits beside the text.
    if (const auto* t = qobject_cast<const QToolButton*>(b)) {
        const int cornice = 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        if (t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            w += icona;
        // An icon-only tool button draws no caption, so 0 makes sure it is never reported.
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return 0;
        return w + cornice;
    }
    // Any other button, such as a push button, adds the style's button margin and a frame width on
    // each side.
    return w + icona + st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
           2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
}

/// The captions of finestra's visible controls that do not fit, each control once.
void cercaTagli(QWidget* finestra, std::set<const QObject*>& visti, std::vector<Taglio>& tagli)
{
    // Builds names such as QPushButton "Dicembre" from the object name, or from the class name
    // when there is none. Two unnamed controls of the same class with the same text get the same
    // name, so tagliFinestra reports them once.
    const auto nome = [](const QObject* o, const QString& testo) {
        return (o->objectName().isEmpty() ? std::string(o->metaObject()->className())
                                          : o->objectName().toStdString()) +
               " \"" + testo.toStdString() + "\"";
    };
    // The checks skip a button if it is hidden within the window (for example on a tab page not
    // shown), has no text, is marked as showing data, or was already checked in this pass through
    // visti.
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(finestra) || b->text().isEmpty() || base::ui::isMarkedDataText(b) ||
            !visti.insert(b).second)
            continue;
        const int serve = larghezzaPulsante(b);
        // The width is the button's full geometry width, since larghezzaPulsante already counts
        // the margins and frame.
        if (serve > b->width())
            tagli.push_back({nome(b, b->text()), b->text().toStdString(), serve, b->width()});
    }
    // Word-wrapped labels are skipped because they break onto more lines rather than cutting their
    // text.
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(finestra) || l->text().isEmpty() || l->wordWrap() ||
            base::ui::isMarkedDataText(l) || !visti.insert(l).second)
            continue;
        // An AutoText label is treated as rich text when Qt::mightBeRichText says so, which is the
        // same test QLabel uses to choose how to draw it.
        const bool ricco = l->textFormat() == Qt::RichText ||
                           (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        int serve = 0;
        if (ricco) {
            // Rich text is laid out in a document with the label's font and no margin, and
            // idealWidth gives the width the text needs without wrapping. It is rounded up so that
            // a fraction of a pixel still counts as not fitting.
            QTextDocument d;
            d.setDefaultFont(l->font());
            d.setDocumentMargin(0);
            d.setHtml(l->text());
            serve = int(std::ceil(d.idealWidth()));
        } else {
            serve = larghezzaTesto(l->fontMetrics(), l->text());
        }
        // The room for the text is the contents rectangle minus the label's margin on both sides.
        const int ha = l->contentsRect().width() - 2 * l->margin();
        if (serve > ha)
            tagli.push_back({nome(l, l->text()), l->text().toStdString(), serve, ha});
    }
    // Tab captions are checked tab by tab. Each one needs its text plus the style's horizontal tab
    // padding, and is compared with the width of that tab's own rectangle, which shrinks when the
    // bar elides.
    for (QTabBar* t : finestra->findChildren<QTabBar*>()) {
        if (!t->isVisibleTo(finestra) || !visti.insert(t).second)
            continue;
        const int spazio = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            const int serve = larghezzaTesto(t->fontMetrics(), t->tabText(i)) + spazio;
            if (serve > t->tabRect(i).width())
                tagli.push_back({nome(t, t->tabText(i)), t->tabText(i).toStdString(), serve,
                                 t->tabRect(i).width()});
        }
    }
}

/// Shows the window at its own size and checks it, then every page of each of its tabs.
std::vector<Taglio> tagliFinestra(QWidget* finestra)
{
    // Showing the window and handling pending events lets layouts assign their final sizes before
    // any width is read.
    finestra->show();
    QApplication::processEvents();
    std::vector<Taglio> tagli;
    std::set<const QObject*> visti;
    cercaTagli(finestra, visti, tagli);
    // Controls on pages that are not shown fail isVisibleTo, so each page of every visible tab
    // widget is made current in turn and the whole window is checked again.
    for (QTabWidget* schede : finestra->findChildren<QTabWidget*>()) {
        if (!schede->isVisibleTo(finestra))
            continue;
        const int prima = schede->currentIndex();
        for (int i = 0; i < schede->count(); ++i) {
            schede->setCurrentIndex(i);
            QApplication::processEvents();
            // Clearing visti lets controls outside the tab widget be checked again on each page;
            // the repeated reports this causes are removed below.
            visti.clear();
            cercaTagli(finestra, visti, tagli);
        }
        // Restores the page that was current, so the window is left as it was shown.
        schede->setCurrentIndex(prima);
    }
    // A control seen on several pages is reported once.
    std::vector<Taglio> unici;
    // Two reports count as the same when their controllo strings match, and the first one found is
    // kept.
    std::set<std::string> nomi;
    for (const Taglio& t : tagli)
        if (nomi.insert(t.controllo).second)
            unici.push_back(t);
    return unici;
}

// One window to check: nome labels the report, and crea builds a new instance each time it is
// called.
struct Finestra {
    const char* nome;
    std::function<std::unique_ptr<QWidget>()> crea;
};

// Wraps a constructor call in a factory for Finestra::crea.
template <typename T, typename... A>
std::function<std::unique_ptr<QWidget>()> fabbrica(A... argomenti)
{
    // The arguments are copied into the lambda, so each call builds a fresh T from the same
    // values.
    return [argomenti...] { return std::make_unique<T>(argomenti...); };
}

// The list is built in the test body after start-up has run. The client archive pointer read here
// is captured by the factories, and TFormCatMulti dereferences it.
std::vector<Finestra> finestre()
{
    archive::StatoArchivi& a = archive::statoArchivi();
    archive::RecArchivio* clienti = a.ArchClienti.get();
    // Each window is built with fixed constructor arguments, chosen only so that it can be shown
    // and its captions measured.
    return {
        {"TFormpStat", fabbrica<analysis::ui::TFormpStat>()},
        {"TFormGrafico", fabbrica<analysis::ui::TFormGrafico>(analysis::ui::FormaGrafico::Barre)},
        {"TFormGraficoMulti", fabbrica<analysis::ui::TFormGraficoMulti>(true)},
        {"TFormpBilanc", fabbrica<analysis::ui::TFormpBilanc>()},
        {"TFormpRicerc", fabbrica<analysis::ui::TFormpRicerc>()},
        {"TFormpSalMen", fabbrica<analysis::ui::TFormpSalMen>()},
        {"TFormpSalTot", fabbrica<analysis::ui::TFormpSalTot>()},
        {"TFormAggCap", fabbrica<archive::ui::TFormAggCap>(0, std::int64_t(0))},
        {"TFormArNote", fabbrica<archive::ui::TFormArNote>(u"Note"_s, QStringList(), false, 100)},
        {"TFormCatMulti",
         [clienti] { return std::make_unique<archive::ui::TFormCatMulti>(*clienti, false); }},
        {"TFormInser", fabbrica<archive::ui::TFormInser>()},
        {"TFormRicer", fabbrica<archive::ui::TFormRicer>(clienti)},
        {"TFormDirLav", fabbrica<base::ui::TFormDirLav>()},
        {"TFormDomand", fabbrica<base::ui::TFormDomand>()},
        {"TFormVisMes", fabbrica<base::ui::TFormVisMes>()},
        {"TFormCateg", fabbrica<cashbook::ui::TFormCateg>(0)},
        {"TFormpCodMov", fabbrica<cashbook::ui::TFormpCodMov>(true)},
        {"TFormpConti", fabbrica<cashbook::ui::TFormpConti>()},
        {"TFormpModDaa", fabbrica<cashbook::ui::TFormpModDaa>(1, true, QString())},
        {"TFormPnPers", fabbrica<cashbook::ui::TFormPnPers>()},
        {"TFormPrNota", fabbrica<cashbook::ui::TFormPrNota>()},
        {"TFormpScCmov", fabbrica<cashbook::ui::TFormpScCmov>(true, true)},
        {"TFormpScCont", fabbrica<cashbook::ui::TFormpScCont>(true)},
        {"TFormpScheda", fabbrica<cashbook::ui::TFormpScheda>()},
        {"TFormpScSche", fabbrica<cashbook::ui::TFormpScSche>(u"Scelta Scheda"_s, true)},
        {"TFormRegMultipla", fabbrica<cashbook::ui::TFormRegMultipla>()},
        {"TFormRicCat", fabbrica<cashbook::ui::TFormRicCat>(0, false, false, false, true)},
        {"TFormTabPnota", fabbrica<cashbook::ui::TFormTabPnota>(u"Elenco Descrizioni"_s, -1)},
        {"TFormTabSch", fabbrica<cashbook::ui::TFormTabSch>(QString())},
        {"TFormDittaFE", fabbrica<docprint::ui::TFormDittaFE>(QString(), true)},
        {"TFormDocXml", fabbrica<docprint::ui::TFormDocXml>(docprint::ui::ContestoCreazioneFE{})},
        {"TFormCreaSc", fabbrica<docstore::ui::TFormCreaSc>(true)},
        {"TFormExpEDI", fabbrica<docstore::ui::TFormExpEDI>(0, 0, docstore::MittenteEdi{},
                                                            docstore::ui::InfoDocumentoEdi{},
                                                            std::array<QString, 33>{})},
        {"TFormScaden", fabbrica<docstore::ui::TFormScaden>(true, false, QString())},
        {"TFormLegPfc", fabbrica<docstore::ui::TFormLegPfc>()},
        {"TFormModPfc", fabbrica<docstore::ui::TFormModPfc>(QString())},
        {"TFormCalc", fabbrica<mail::ui::TFormCalc>(QString(), false)},
        {"TFormCalcDate", fabbrica<mail::ui::TFormCalcDate>(QString(), false, false)},
        {"TFormCalcIn", fabbrica<mail::ui::TFormCalcIn>(QString())},
        {"TFormConXml", fabbrica<mail::ui::TFormConXml>(mail::DocumentoFE{})},
        {"TEditorMainForm", fabbrica<mail::ui::TEditorMainForm>()},
        {"TFormEmail", fabbrica<mail::ui::TFormEmail>(mail::ui::ArgomentiEmail{})},
        {"TFormVistaHtml", fabbrica<mail::ui::TFormVistaHtml>(QString())},
        {"TFormVsXml3", fabbrica<mail::ui::TFormVsXml3>()},
        {"TFormWriDomande", fabbrica<mail::ui::TFormWriDomande>()},
        {"TFormWriteDoc", fabbrica<mail::ui::TFormWriteDoc>(clienti, mail::ui::OpzioniLettere{})},
        {"TFormAnStParametri", fabbrica<report::ui::TFormAnStParametri>()},
        {"TFormAntStGrf",
         [] { return std::make_unique<report::ui::TFormAntStGrf>(report::statoStampaGriglia()); }},
        {"TFormAnteprimaSt", fabbrica<report::ui::TFormAnteprimaSt>()},
        {"TFormAnteprimaSt3", fabbrica<report::ui::TFormAnteprimaSt3>()},
        {"TFormAntpSt", fabbrica<report::ui::TFormAntpSt>(QImage(), true)},
        {"TFormExpTot", fabbrica<report::ui::TFormExpTot>()},
        {"TFormLeggiTab", fabbrica<report::ui::TFormLeggiTab>()},
        {"TFormModCol", fabbrica<report::ui::TFormModCol>(u"Importo"_s, false)},
        {"TFormScNfil", fabbrica<report::ui::TFormScNfil>(report::RichiestaConfigurazioni{})},
        {"TFormTabOrd", fabbrica<report::ui::TFormTabOrd>()},
        {"TFormTabell", fabbrica<report::ui::TFormTabell>()},
        {"TAboutBox", fabbrica<shell::ui::TAboutBox>()},
        {"TFormAgg", fabbrica<shell::ui::TFormAgg>()},
        {"TFormArroSc", fabbrica<shell::ui::TFormArroSc>(u"Importo"_s)},
        {"TFormDatiPassword",
         [] {
             // This dialog is filled from the tables before it is checked, so the captions
             // measured are the ones it shows with data loaded.
             auto f = std::make_unique<shell::ui::TFormDatiPassword>();
             f->carica(shell::datiDialogoDaTabelle());
             return f;
         }},
        {"TFormDatSys", fabbrica<shell::ui::TFormDatSys>(0)},
        {"TFormFtDesc", fabbrica<shell::ui::TFormFtDesc>()},
        {"TFormHelpHtml", fabbrica<shell::ui::TFormHelpHtml>()},
        {"TFormLeggiNomeLink", fabbrica<shell::ui::TFormLeggiNomeLink>()},
        {"TFormLeggiPdp", fabbrica<shell::ui::TFormLeggiPdp>()},
        {"TFormLeggiStr", fabbrica<shell::ui::TFormLeggiStr>()},
        {"TFormLogDoc", fabbrica<shell::ui::TFormLogDoc>()},
        {"TFormMesInMemo", fabbrica<shell::ui::TFormMesInMemo>()},
        {"TFormMessaggio", fabbrica<shell::ui::TFormMessaggio>()},
        {"TParagraphFormatForm", fabbrica<shell::ui::TParagraphFormatForm>()},
        {"TFormPassWord", fabbrica<shell::ui::TFormPassWord>()},
        {"TFormSavPer", fabbrica<shell::ui::TFormSavPer>()},
        {"TFormScAllineam", fabbrica<shell::ui::TFormScAllineam>()},
        {"TFormScTipo", fabbrica<shell::ui::TFormScTipo>()},
        {"TFormVisLog", fabbrica<shell::ui::TFormVisLog>()},
        {"TFormVisMan", fabbrica<shell::ui::TFormVisMan>()},
    };
}

// Adds to the main-window fixture the install preparation and the program's services that the
// windows in finestre() rely on.
class Didascalie : public form1test::Form1Fixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first; preparaInstallazione and installaServizi follow in that
        // order.
        Form1Fixture::SetUp();
        preparaInstallazione();
        app::installaServizi();
    }
};

// Makes sure the screen file set at static initialization took effect, so the other widths are
// measured on the intended screen size.
TEST_F(Didascalie, TheTestRunsOnA1366By768Screen)
{
    ASSERT_TRUE(schermo);
    const QRect r = QApplication::primaryScreen()->geometry();
    EXPECT_EQ(r.size(), QSize(1366, 768));
}

// The check itself finds a cut caption of each kind, and leaves out a control marked as
// showing data.
TEST_F(Didascalie, ACutCaptionIsFound)
{
    // A small window in which each kind of control is too narrow, except the "OK" button at 80
    // pixels and the data label, which is excluded by markDataText.
    QWidget finestra;
    // A 30-pixel push button cannot fit "Dicembre" plus its margins and frame.
    auto* pulsante = new QPushButton(u"Dicembre"_s, &finestra);
    pulsante->setGeometry(0, 0, 30, 24);
    auto* spunta = new QCheckBox(u"Aggiorna il conto"_s, &finestra);
    spunta->setGeometry(0, 30, 40, 20);
    auto* etichetta = new QLabel(u"Bonifico a fornitori"_s, &finestra);
    etichetta->setGeometry(0, 60, 40, 20);
    // This label is just as narrow as the one above, but it is marked as data, so it must not
    // appear among the results.
    auto* dati = new QLabel(u"/home/utente/una/cartella/lunga"_s, &finestra);
    dati->setGeometry(0, 90, 40, 20);
    base::ui::markDataText(dati);
    auto* intero = new QPushButton(u"OK"_s, &finestra);
    intero->setGeometry(0, 120, 80, 24);
    auto* schede = new QTabWidget(&finestra);
    schede->addTab(new QWidget, u"Impostazioni di stampa"_s);
    schede->addTab(new QWidget, u"Colonne"_s);
    // With no scroll buttons and right eliding, both tabs are squeezed into 120 pixels and each
    // tab rectangle ends up narrower than its text.
    schede->setUsesScrollButtons(false);
    schede->setElideMode(Qt::ElideRight);
    schede->setGeometry(0, 150, 120, 80);
    finestra.resize(200, 240);
    // Results are compared by caption text, so the order in which they are found and the object
    // names do not matter.
    std::set<std::string> trovati;
    for (const Taglio& t : tagliFinestra(&finestra))
        trovati.insert(t.testo);
    // Both tabs share a bar too narrow for the first.
    EXPECT_EQ(trovati,
              (std::set<std::string>{"Dicembre", "Aggiorna il conto", "Bonifico a fornitori",
                                     "Impostazioni di stampa", "Colonne"}));
}

// The main window is checked first, then each window in finestre(). Every cut caption is collected
// before any is reported, so a single run lists them all.
TEST_F(Didascalie, EveryCaptionOfEveryWindowFitsItsControl)
{
    shell::ui::TForm1& principale = avvia();
    ASSERT_TRUE(principale.avvioCompletato());
    std::vector<std::pair<std::string, std::vector<Taglio>>> esiti;
    esiti.emplace_back("TForm1", tagliFinestra(&principale));
    // The toolbar's month buttons show the first seven letters of the longest names too.
    for (const int mese : {9, 11, 12}) {
        base::statoDate().MeseLavoro = mese;
        principale.AggiornaMenuMesi();
        esiti.emplace_back("TForm1 " + std::to_string(mese), tagliFinestra(&principale));
    }
    for (const Finestra& f : finestre()) {
        // Each window is created, checked and closed in turn, and the unique_ptr destroys it at
        // the end of each loop pass before the next one is built.
        std::unique_ptr<QWidget> w = f.crea();
        esiti.emplace_back(f.nome, tagliFinestra(w.get()));
        w->close();
    }
    // ADD_FAILURE, unlike an assertion, does not stop the test, so every result of every window is
    // reported with its needed and available width.
    for (const auto& [finestra, tagli] : esiti)
        for (const Taglio& t : tagli)
            ADD_FAILURE() << finestra << ": " << t.controllo << " needs " << t.serve
                          << " pixels, has " << t.ha;
}

}  // namespace
