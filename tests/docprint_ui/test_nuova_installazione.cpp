// The printing dialog of a new installation, on the data folder dati_prova writes (the
// program's own first start, then archives and documents), with the services the program
// installs: the modules of the three printing commands, the posting rows' accounts and a
// second posting of a posted range.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/foto.h"
#include "archive/installa.h"
#include "archive/struttura.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/installa.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ui/testo_rtf.h"
#include "base/ultima.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/gruppi_codici.h"
#include "cashbook/installa.h"
#include "cashbook/registrazioni_documento.h"
#include "cashbook/ui/installa.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/ditta_fe.h"
#include "docprint/fasi_fe.h"
#include "docprint/fattura_pa.h"
#include "docprint/file_layout.h"
#include "docprint/installa.h"
#include "docprint/layout.h"
#include "docprint/print_layout.h"
#include "docprint/stampa_documenti.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/installa.h"
#include "docprint/ui/stampa_layout.h"
#include "docprint/valori_stampa.h"
#include "docprint_ui/fixture_nuova_installazione.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/edi_mittente.h"
#include "docstore/estratti_conto.h"
#include "docstore/filconad.h"
#include "docstore/file_documento.h"
#include "docstore/installa.h"
#include "docstore/listini_personali.h"
#include "docstore/movimenti_magazzino.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "mail/dati_email.h"
#include "mail/installa.h"
#include "mail/ui/azioni_testo.h"
#include "platform/paths.h"
#include "platform/rtf.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/installa.h"
#include "report/scelta_file.h"
#include "report/ui/form_antp_st.h"
#include "report/ui/stampa_tabella.h"
#include "report_ui/copione_modale.h"
#include "shell/dati_sistema.h"
#include "shell/installa.h"
#include "shell/note.h"
#include "support/child_process.h"
#include "support/control.h"
#include "support/scrivi_dati_prova.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;
using testreport::CopioneModale;
using testsupport::control;

using fixturenuova::NuovaInstallazioneTest;
using fixturenuova::popplerPresente;
using fixturenuova::testoPdf;

// Issue 78: the print parameters of a new installation name the modules as the search for
// default layouts writes them ("Fattura def", "F-proforma def"), the shipped files are
// "Fattura Def.Pdp" and the others, and the module titles and the layout lookup compared
// names exactly: modules 2-4 showed no title and "Anteprima" on module 4 said "Parametri
// foglio non definiti". Every module that names a layout shows its title, previews, prints to
// PDF and goes out by e-mail.
TEST_F(NuovaInstallazioneTest,
       Issue78_EveryModuleOfANewInstallationShowsItsTitlePreviewsPrintsAndMails)
{
    struct Modulo {
        int tipo;
        int modulo;
        const char* layout;  ///< shipped file
        const char* cliente;
    };
    const std::vector<Modulo> moduli = {
        {1, 1, "Fattura Def", "Bianchi"},
        {1, 2, "F-Proforma Def", "Bianchi"},
        {1, 3, "Fattura Acq Def", "Bianchi"},
        {1, 4, "Fattura Def", "Bianchi"},
        // Each first showing of page "Modulo" after an opening fills the slots still empty
        // with the layouts of the type's letter in the print-modules folder, taken again from
        // the first when they run out (issue 92): a few openings fill them all.
        {1, 5, "Fattura Acq Def", "Bianchi"},
        {1, 6, "Fattura Def", "Bianchi"},
        {2, 1, "DdT Def", "Bianchi"},
        {2, 2, "DdT Def", "Bianchi"},
        {2, 3, "DdT Def", "Bianchi"},
        {2, 4, "DdT Def", "Bianchi"},
        {2, 5, "DdT Def", "Bianchi"},
        {2, 6, "DdT Def", "Bianchi"},
        {3, 1, "Ordine Def", "Verdi"},
        {3, 2, "O-Lavori Def", "Verdi"},
        {3, 3, "Ordine Def", "Verdi"},
        {3, 4, "Ordine Def", "Verdi"},
        {3, 5, "Ordine Def", "Verdi"},
        {3, 6, "Ordine Def", "Verdi"},
    };
    int k = 0;
    for (const Modulo& m : moduli) {
        SCOPED_TRACE(QString::number(m.tipo).toStdString() + " module " +
                     QString::number(m.modulo).toStdString());
        m_rec.clear();
        auto f = dialogo(m.tipo, 1, 0);
        control<QSpinBox>(*f, "NumberBox4")->setValue(1);
        mostraPagina(*f, u"TabSheet2"_s);
        control<QRadioButton>(*f, qPrintable(u"RadioButton_"_s + QString::number(m.modulo)))
            ->click();
        const QString etichetta =
            control<QLabel>(*f, qPrintable(u"Label_"_s + QString::number(m.modulo)))->text();
        const QString titolo = ReadLayoutTitle(testsupport::sourceRoot() + u"/data/"_s +
                                               QString::fromLatin1(m.layout) + u".Pdp"_s);
        ASSERT_FALSE(titolo.isEmpty());
        EXPECT_EQ(etichetta, titolo);

        QString anteprima;
        {
            CopioneModale copione({{u"FormAntpSt"_s, [&](QWidget* w) {
                                        anteprima = w->windowTitle();
                                        w->close();
                                    }}});
            control<QPushButton>(*f, "BitBtn8_Ant")->click();
            EXPECT_TRUE(copione.finito()) << messaggi().toStdString();
        }
        EXPECT_FALSE(anteprima.isEmpty());
        EXPECT_TRUE(m_rec.texts().isEmpty()) << messaggi().toStdString();

        const QString pdf = m_dir.path() + u"/modulo"_s + QString::number(++k) + u".pdf"_s;
        m_risposte = {pdf};
        control<QPushButton>(*f, "BitBtn_Pdf")->click();
        ASSERT_TRUE(QFileInfo::exists(pdf)) << messaggi().toStdString();
        EXPECT_TRUE(m_rec.texts().contains(u"File "_s + pdf + u" creato"_s))
            << messaggi().toStdString();

        QString allegato;
        {
            CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                        allegato =
                                            w->findChild<QPlainTextEdit*>(u"AttachmentMemo"_s)
                                                ->toPlainText()
                                                .trimmed();
                                        w->close();
                                    }}});
            control<QPushButton>(*f, "Button_Email")->click();
            EXPECT_TRUE(copione.finito()) << messaggi().toStdString();
        }
        ASSERT_TRUE(QFileInfo::exists(allegato)) << allegato.toStdString();
        if (popplerPresente()) {
            for (const QString& file : {pdf, allegato}) {
                const QString t = testoPdf(file);
                EXPECT_TRUE(t.contains(QString::fromLatin1(m.cliente))) << t.toStdString();
                EXPECT_TRUE(t.contains(u"Articolo numero 1"_s)) << t.toStdString();
            }
        }
    }
}

// Issue 78: the dialog gave a posting row's account as its number ("02") to the account lookup,
// which takes the text after a two-digit number: nothing was found, the active account stayed,
// and a row on "02 Banca" chose among Cassa's codes and described them with Cassa's words.
TEST_F(NuovaInstallazioneTest, Issue78_EachPostingRowChoosesAndDescribesTheCodesOfItsOwnAccount)
{
    struct Caso {
        const char* attivo;  ///< the active account when the dialog opens
        const char* riga;
        const char* conto;
        const char* descrizione;  ///< of E0002 in the row account's codes
        const char* finestra;     ///< the chooser's title ends so
    };
    const std::vector<Caso> casi = {
        {"01", "A", "01", "Incasso fatture clienti", "[C] Cassa"},
        {"01", "B", "02", "Bonifico ricevuto", "[B] Banca"},
        {"02", "C", "01", "Incasso fatture clienti", "[C] Cassa"},
        {"02", "A", "02", "Bonifico ricevuto", "[B] Banca"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.attivo) + " row " + c.riga + " on " + c.conto);
        const int attivo = QString::fromLatin1(c.attivo).toInt();
        cashbook::ImpostaContoAttivoN(attivo, cashbook::DescrizioneContoN(attivo));
        auto f = dialogo(1, 1, 0);
        mostraPagina(*f, u"TabSheet4"_s);
        control<QCheckBox>(*f, "CheckBox12")->setChecked(true);
        const QString riga = QString::fromLatin1(c.riga);
        control<QCheckBox>(*f, qPrintable(u"CheckBox"_s + riga))->setChecked(true);
        control<QLineEdit>(*f, qPrintable(u"Edit"_s + riga))->setText(u"E0002"_s);
        auto* conto = control<QComboBox>(*f, qPrintable(u"ComboBox"_s + riga));
        const int voce = conto->findText(QString::fromLatin1(c.conto), Qt::MatchStartsWith);
        ASSERT_GE(voce, 0);
        conto->setCurrentIndex(voce);
        EXPECT_EQ(control<QLabel>(*f, qPrintable(u"Label"_s + riga))->text(),
                  QString::fromUtf8(c.descrizione));

        QString titolo;
        CopioneModale copione({{u"FormpScCmov"_s, [&](QWidget* w) {
                                    titolo = w->windowTitle();
                                    w->close();
                                }}});
        control<QToolButton>(*f, qPrintable(u"SpeedButton"_s + riga))->click();
        EXPECT_TRUE(copione.finito());
        EXPECT_TRUE(titolo.endsWith(QString::fromLatin1(c.finestra))) << titolo.toStdString();
        // The dialog gives the active account back.
        EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, QString::fromLatin1(c.attivo));
    }
}

// The posting rows called the code chooser without its "Ins. Codici" and "Gruppi" buttons, which
// the other windows that post registrations offer.
TEST_F(NuovaInstallazioneTest, Issue89_PostingRowChooserOffersTheEditorAndTheGroups)
{
    // The tree of groups, as the program installs it.
    cashbook::ui::installa();
    cashbook::ImpostaContoAttivoN(1, cashbook::DescrizioneContoN(1));
    auto f = dialogo(1, 1, 0);
    base::impostazioni().GestioneCodiciMov = 2;
    ASSERT_TRUE(platform::writeTextLines(cashbook::NomeFileGruppi(false, 0),
                                         {u"15|ENTRATE"_s, u"\t1|Vendite"_s})
                    .ok);
    mostraPagina(*f, u"TabSheet4"_s);
    control<QCheckBox>(*f, "CheckBox12")->setChecked(true);
    control<QCheckBox>(*f, "CheckBoxA")->setChecked(true);
    auto* conto = control<QComboBox>(*f, "ComboBoxA");
    conto->setCurrentIndex(conto->findText(u"01"_s, Qt::MatchStartsWith));
    bool editor = false;
    bool gruppi = false;
    CopioneModale copione({{u"FormpScCmov"_s, [&](QWidget* w) {
                                editor = control<QPushButton>(w, "BitBtn4")->isVisibleTo(w);
                                gruppi = control<QPushButton>(w, "Button_Grp")->isVisibleTo(w);
                                w->close();
                            }}});
    control<QToolButton>(*f, "SpeedButtonA")->click();
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(editor) << "Ins. Codici";
    EXPECT_TRUE(gruppi) << "Gruppi";
}

namespace {

/// Every file under the folder with the digest of its bytes.
std::map<QString, QByteArray> impronte(const QString& cartella)
{
    std::map<QString, QByteArray> m;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            m[f] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return m;
}

}  // namespace

// Issue 78: with only "Prima Nota Contabile" ticked a second posting of a posted range doubled
// its cash-book rows without a word: the question was asked only with the stock box ticked.
// Before a step the header marks as done is posted again, the question is asked once for
// each document, and "No" leaves every file as it was.
TEST_F(NuovaInstallazioneTest,
       Issue78_ASecondPostingOfAPostedRangeAsksPerDocumentAndNoChangesNothing)
{
    const auto contabilizza = [this](std::vector<int> risposte) {
        m_rec.clear();
        m_rec.answers = std::move(risposte);
        auto f = dialogo(1, 1, 0);
        control<QRadioButton>(*f, "RadioButton4")->setChecked(true);
        control<QSpinBox>(*f, "NumberBox1")->setValue(1);
        control<QSpinBox>(*f, "NumberBox2")->setValue(3);
        for (const QString& nome : {u"CheckBox1_Mag"_s, u"CheckBox2_Eco"_s, u"CheckBox4_Sca"_s})
            control<QCheckBox>(*f, qPrintable(nome))->setChecked(false);
        control<QCheckBox>(*f, "CheckBox5_Pno")->setChecked(true);
        control<QCheckBox>(*f, "CheckBox12")->setChecked(true);
        // The PDF-too step follows every posting run and rewrites the PDFs: off, so that
        // what the posting itself writes is seen.
        control<QCheckBox>(*f, "CheckBox14")->setChecked(false);
        // The invoice's total to Cassa, nothing else.
        control<QCheckBox>(*f, "CheckBoxA")->setChecked(false);
        control<QCheckBox>(*f, "CheckBoxB")->setChecked(false);
        control<QCheckBox>(*f, "CheckBoxC")->setChecked(true);
        control<QLineEdit>(*f, "EditC")->setText(u"E0002"_s);
        auto* conto = control<QComboBox>(*f, "ComboBoxC");
        conto->setCurrentIndex(conto->findText(u"01"_s, Qt::MatchStartsWith));
        control<QPushButton>(*f, "BitBtn6_ScarDoc")->click();
    };
    const base::StatoDate& d = base::statoDate();
    const QString cassa = base::CartellaODati(base::cartelle().CartellaPrimaNota) + u"M"_s +
                          base::DueCifre(d.MeseLavoro) + u"00001."_s +
                          base::DueCifre(d.AnnoLavoro % 100);
    const auto righeCassa = [&cassa] {
        QStringList righe;
        (void)platform::readTextLines(cassa, righe);
        return righe.filter(u"(Tot)"_s).size();
    };

    contabilizza({});
    ASSERT_EQ(righeCassa(), 3) << messaggi().toStdString();
    const QStringList domande = {
        u"Documento: \"Bianchi Forniture S.r.l.\" già contabilizzato. Confermi nuova contabilizzazione"_s,
        u"Documento: \"Verdi Costruzioni S.p.A.\" già contabilizzato. Confermi nuova contabilizzazione"_s,
        u"Documento: \"Neri Mario\" già contabilizzato. Confermi nuova contabilizzazione"_s};
    for (const QString& q : domande)
        EXPECT_FALSE(m_rec.texts().contains(q));

    // "No" to each: no file of the data changes.
    const std::map<QString, QByteArray> prima = impronte(m_base);
    contabilizza({base::RispostaNo, base::RispostaNo, base::RispostaNo});
    EXPECT_EQ(m_rec.texts().filter(u"già contabilizzato"_s), domande) << messaggi().toStdString();
    const std::map<QString, QByteArray> dopo = impronte(m_base);
    // Only the program's logs grow (each question is logged), and a document read leaves its
    // empty lock file.
    const QStringList registri = {m_base + u"/Dati/Sys/ErrorNumGlobal.tmp"_s,
                                  m_base + u"/Dati/Sys/L_Avvio.txt"_s};
    for (const auto& [file, impronta] : dopo) {
        if (registri.contains(file))
            continue;
        const auto p = prima.find(file);
        if (p == prima.end())
            EXPECT_TRUE(file.endsWith(u".lck"_s) && QFileInfo(file).size() == 0)
                << file.toStdString();
        else
            EXPECT_EQ(p->second, impronta) << file.toStdString();
    }
    for (const auto& [file, impronta] : prima)
        EXPECT_TRUE(dopo.count(file)) << file.toStdString();
    EXPECT_EQ(righeCassa(), 3);

    // "Si" for the second alone posts that one again.
    contabilizza({base::RispostaNo, base::RispostaSi, base::RispostaNo});
    EXPECT_EQ(m_rec.texts().filter(u"già contabilizzato"_s), domande) << messaggi().toStdString();
    EXPECT_EQ(righeCassa(), 4);
}

// Issue 78: data folders come from a program whose file names ignore case. Each kind of file
// a setting, a record, a layout or the user names is found when the name given differs in
// case from the file on disk.
TEST_F(NuovaInstallazioneTest, Issue78_EveryKindOfNamedFileIsFoundWhateverTheCaseOfItsName)
{
    const QString parametri = base::CartellaODati(base::cartelle().CartellaParametri);
    const auto rinomina = [](const QString& da, const QString& a) {
        // Through a name of its own: the two names differ only in case.
        ASSERT_TRUE(QFile::rename(da, da + u".tmp"_s)) << da.toStdString();
        ASSERT_TRUE(QFile::rename(da + u".tmp"_s, a)) << a.toStdString();
    };
    const QString titoloFattura = ReadLayoutTitle(parametri + u"Fattura Def.Pdp"_s);
    ASSERT_FALSE(titoloFattura.isEmpty());

    struct Caso {
        const char* cosa;
        std::function<void()> prepara;
        std::function<QString()> leggi;
        QString atteso;
    };
    const std::vector<Caso> casi = {
        {"layout",
         [&] { rinomina(parametri + u"Fattura Def.Pdp"_s, parametri + u"FATTURA DEF.PDP"_s); },
         [&] {
             LayoutPdp l;
             return ReadLayoutTitle(CercaLayout(parametri, u"Fattura def.Pdp"_s, false, l));
         },
         titoloFattura},
        {"layout's PDF twin",
         [&] {
             LayoutPdp l;
             LoadLayoutFile(parametri + u"Fattura Def.Pdp"_s, l);
             l.TitoloModulo = u"Gemello PDF"_s;
             ASSERT_TRUE(
                 platform::writeWholeFile(parametri + u"FATTURA DEF_PDF.PDP"_s, ScriviLayout(l)));
         },
         [&] {
             LayoutPdp l;
             return ReadLayoutTitle(CercaLayout(parametri, u"Fattura def.Pdp"_s, true, l));
         },
         u"Gemello PDF"_s},
        {"module title",
         [&] { rinomina(parametri + u"FATTURA DEF.PDP"_s, parametri + u"fattura def.pdp"_s); },
         [&] {
             ContestoStampa c;
             c.tipo = 1;
             ImpostaServiziStampa(c);
             return c.titoloLayout(u"Fattura Def.Pdp"_s);
         },
         titoloFattura},
        {"letter model",
         [&] {
             rinomina(parametri + u"Lettera commerciale.mlc"_s,
                      parametri + u"LETTERA COMMERCIALE.MLC"_s);
         },
         [&] {
             platform::RtfDocument rtf;
             return base::ui::loadRtfFile(parametri + u"Lettera commerciale.mlc"_s, rtf).ok
                        ? u"letto"_s
                        : QString();
         },
         u"letto"_s},
        {"picture of a letter",
         [&] {
             QImage rosso(8, 8, QImage::Format_RGB32);
             rosso.fill(Qt::red);
             ASSERT_TRUE(rosso.save(parametri + u"LOGO.PNG"_s));
         },
         [&] {
             QWidget finestra;
             QTextEdit editor(&finestra);
             mail::ui::AzioniTesto azioni(&finestra, &editor);
             QMenuBar menu(&finestra);
             azioni.creaFormato(&menu);
             return azioni.inserisciImmagine(parametri + u"logo.png"_s) ? u"inserita"_s : QString();
         },
         u"inserita"_s},
        {"style sheet and schemas",
         [&] {
             const QString altri = base::cartelle().CartellaAltri;
             // Not the copy the installation started from: the data folder's own.
             base::statoAvvio().startingData = m_dir.path() + u"/nessuna"_s;
             rinomina(altri + u"SchemiFE"_s, altri + u"SCHEMIFE"_s);
             rinomina(altri + u"SCHEMIFE/xmldsig-core-schema.xsd"_s,
                      altri + u"SCHEMIFE/XMLDSIG-CORE-SCHEMA.XSD"_s);
         },
         [&] {
             QString errore;
             return SchemaFE::carica(CartellaSchemiFE(), false, errore) ? u"caricati"_s : errore;
         },
         u"caricati"_s},
        {"parameter file of the firm",
         [&] { rinomina(parametri + u"DatiDittaFE.dat"_s, parametri + u"DATIDITTAFE.DAT"_s); },
         [&] {
             DatiDittaFE d;
             (void)CaricaDatiDittaFE(parametri + u"DatiDittaFE.dat"_s, d);
             return d.valore(12);
         },
         u"Ferramenta Rossi S.n.c."_s},
        {"firm's heading",
         [&] {
             rinomina(parametri + u"IntestazioneStudio.txt"_s,
                      parametri + u"intestazionestudio.TXT"_s);
         },
         [&] {
             shell::CaricaIntestazioneStudio();
             return shell::statoNote().IntestazioneStudio[0];
         },
         u"Ferramenta Rossi S.n.c."_s},
        {"EDI sender",
         [&] { rinomina(parametri + u"Mitt_EDI.dat"_s, parametri + u"MITT_EDI.DAT"_s); },
         [&] {
             docstore::LetturaMittenteEdi l;
             (void)docstore::CaricaMittenteEdi(docstore::FileMittenteEDI(), l);
             return l.dati.testo(docstore::TestoMittente::Edit_RAGSOCF);
         },
         u"Ferramenta Rossi S.n.c."_s},
        {"FILCONAD layout named in its list",
         [&] {
             ASSERT_TRUE(docstore::SalvaListaTracciatiFilconad({u"Mio tracciato"_s}).ok);
             rinomina(parametri + u"ListaNfPfc.dat"_s, parametri + u"LISTANFPFC.DAT"_s);
             ASSERT_TRUE(platform::writeWholeFile(parametri + u"MIO TRACCIATO.PFC"_s, "x").ok);
         },
         [&] { return QFileInfo(docstore::NomeFileTracciatoFilconad(101)).fileName(); },
         u"MIO TRACCIATO.PFC"_s},
        {"e-invoice phases parameters",
         [&] {
             ParametriFasiFE f;
             f.Edit_MailSDI = u"sdi@pec.it"_s;
             ASSERT_TRUE(SalvaParametriFasiFE(parametri + u"ARF23XML.DAT"_s, f).ok);
         },
         [&] {
             ParametriFasiFE f;
             (void)CaricaParametriFasiFE(parametri + u"arF23Xml.dat"_s, f);
             return f.Edit_MailSDI;
         },
         u"sdi@pec.it"_s},
        {"e-invoice file a header names",
         [&] {
             QDir().mkpath(parametri + u"Xml"_s);
             ASSERT_TRUE(
                 platform::writeWholeFile(parametri + u"Xml/IT01234567890_00001.XML"_s, "<x/>").ok);
         },
         [&] {
             return QFileInfo(
                        PercorsoXmlDoc(parametri + u"Xml/"_s, parametri, u"IT01234567890_00001"_s))
                 .fileName();
         },
         u"IT01234567890_00001.XML"_s},
        {"saved mail of a document type",
         [&] {
             mail::DatiEmail d;
             d.oggetto = u"Invio Fattura"_s;
             ASSERT_TRUE(mail::SalvaFileDatiEmail(parametri + u"EMAILFT.DAT"_s, d).ok);
         },
         [&] {
             mail::DatiEmail d;
             (void)mail::LeggiFileDatiEmail(parametri + u"EmailFt.dat"_s, d);
             return d.oggetto;
         },
         u"Invio Fattura"_s},
        {"account statements archive",
         [&] { ASSERT_TRUE(platform::writeWholeFile(parametri + u"ESTCON_1.KEY"_s, "").ok); },
         [&] { return QFileInfo(docstore::NomeFileEstrattoConto(1, u"KEY"_s)).fileName(); },
         u"ESTCON_1.KEY"_s},
        {"personal price lists archive",
         [&] { ASSERT_TRUE(platform::writeWholeFile(parametri + u"artcl_1.dtt"_s, "").ok); },
         [&] { return QFileInfo(docstore::NomeFileListino(1, u"DTT"_s)).fileName(); },
         u"artcl_1.dtt"_s},
        {"help text of a window",
         [&] {
             const QString help = base::cartelle().CartellaAltri + u"Help/"_s;
             rinomina(help + u"FormRicCat03.rtf"_s, help + u"FORMRICCAT03.RTF"_s);
         },
         [&] {
             platform::RtfDocument rtf;
             return base::ui::loadRtfFile(base::PercorsoRtfHelp(u"FormRicCat"_s, 3), rtf).ok
                        ? u"letto"_s
                        : QString();
         },
         u"letto"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        c.prepara();
        EXPECT_EQ(c.leggi(), c.atteso);
    }
}

// Issue 78: a picture a layout names is drawn when the file on disk has its name in another
// case.
TEST_F(NuovaInstallazioneTest, Issue78_APictureOfALayoutNamedInAnotherCaseIsDrawn)
{
    const QString parametri = base::CartellaODati(base::cartelle().CartellaParametri);
    QImage rosso(40, 40, QImage::Format_RGB32);
    rosso.fill(Qt::red);
    ASSERT_TRUE(rosso.save(parametri + u"LOGO DITTA.PNG"_s));
    LayoutPdp l;
    LoadLayoutFile(parametri + u"Fattura Def.Pdp"_s, l);
    ImmaginePdp& im = l.Immagini[0];
    im = {};
    im.Inserire = true;
    im.NomeFile = u"Logo ditta.png"_s;
    im.X1 = 150;
    im.Y1 = 5;
    im.X2 = 170;
    im.Y2 = 25;
    ASSERT_TRUE(platform::writeWholeFile(parametri + u"Fattura Def.Pdp"_s, ScriviLayout(l)).ok);

    auto f = dialogo(1, 1, 0);
    control<QSpinBox>(*f, "NumberBox4")->setValue(1);
    CopioneModale copione({{u"FormAntpSt"_s, [](QWidget* w) { w->close(); }}});
    control<QPushButton>(*f, "BitBtn8_Ant")->click();
    EXPECT_TRUE(copione.finito());
    EXPECT_FALSE(messaggi().contains(u"non trovato"_s)) << messaggi().toStdString();
    const StatoStampaLayout& s = statoStampaLayout();
    const QImage& pagina = report::ui::BitmapAnteprima();
    ASSERT_FALSE(pagina.isNull());
    const QPoint centro(int(std::nearbyint((l.SpazioSinistro + 160) * s.ScalaX)) + s.MargineDisp,
                        int(std::nearbyint((l.SpazioIniziale + 15) * s.ScalaY)) + s.MargineDisp);
    EXPECT_EQ(pagina.pixelColor(centro), QColor(Qt::red));
}

// Issue 99: with the data sizes shown every text box and picture was framed, the article photo
// of the rows was not.
TEST_F(NuovaInstallazioneTest, Issue99_TheArticlePhotoIsFramedWhenTheDataSizesShow)
{
    // Invoice 1 sells ART001 on its first row: the article gets a green photo.
    const archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
    ASSERT_NE(articoli, nullptr);
    const archive::ELEM* articolo = nullptr;
    for (const archive::ELEM* e = articoli->PE; e && !articolo; e = e->Psucc) {
        if (archive::CodiceElemento(articoli, e) == u"ART001"_s)
            articolo = e;
        if (e->Psucc == articoli->PE)
            break;
    }
    ASSERT_NE(articolo, nullptr);
    const QString foto = archive::NomeFileFoto(*articoli, articolo, false);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(foto).absolutePath()));
    QImage verde(40, 40, QImage::Format_RGB32);
    verde.fill(QColor(0, 200, 0));
    ASSERT_TRUE(verde.save(foto, "JPG", 100));
    const QString parametri = base::CartellaODati(base::cartelle().CartellaParametri);
    LayoutPdp l;
    LoadLayoutFile(parametri + u"Fattura Def.Pdp"_s, l);
    l.FotoOk = true;
    l.FotoX1 = 185;
    l.FotoX2 = 0;
    l.FotoAltezza = 12;
    ASSERT_TRUE(platform::writeWholeFile(parametri + u"Fattura Def.Pdp"_s, ScriviLayout(l)).ok);

    auto f = dialogo(1, 1, 1);
    const auto anteprima = [&](bool dimensioni) {
        mostraPagina(*f, u"TabSheet2"_s);
        control<QCheckBox>(*f, "CheckBox7")->setChecked(dimensioni);
        CopioneModale copione({{u"FormAntpSt"_s, [](QWidget* w) { w->close(); }}});
        control<QPushButton>(*f, "BitBtn8_Ant")->click();
        EXPECT_TRUE(copione.finito()) << messaggi().toStdString();
        return report::ui::BitmapAnteprima().convertToFormat(QImage::Format_RGB32);
    };
    const QImage senza = anteprima(false);
    const QImage con = anteprima(true);
    ASSERT_FALSE(senza.isNull());
    ASSERT_EQ(senza.size(), con.size());
    const auto verdeQui = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 60 && qBlue(c) < 60; };
    QRect foto1;
    for (int y = 0; y < senza.height(); ++y)
        for (int x = 0; x < senza.width(); ++x)
            if (verdeQui(senza.pixel(x, y)))
                foto1 |= QRect(x, y, 1, 1);
    ASSERT_GT(foto1.width(), 10) << "the photo is drawn";
    ASSERT_GT(foto1.height(), 10);
    // With the sizes the photo's box is outlined in black: its top and left edges.
    const auto nero = [&](int x, int y) {
        const QRgb c = con.pixel(x, y);
        return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
    };
    int neri = 0;
    for (int x = foto1.left(); x <= foto1.right(); ++x)
        neri += nero(x, foto1.top()) ? 1 : 0;
    for (int y = foto1.top(); y <= foto1.bottom(); ++y)
        neri += nero(foto1.left(), y) ? 1 : 0;
    EXPECT_GE(neri, (foto1.width() + foto1.height()) * 9 / 10);
}

// Issue 109: the program named an article's photo file whether it was on disk or not, so every
// article row was fitted and stepped as a photo row.
TEST_F(NuovaInstallazioneTest, Issue109_AnArticleHasAPhotoOnlyWhenItsFileIsOnDisk)
{
    const archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
    ASSERT_NE(articoli, nullptr);
    docstore::ARTC riga;
    riga.REC.CodArt = u"ART001"_s;
    const archive::ELEM* articolo = docstore::ArticoloDiRiga(riga);
    ASSERT_NE(articolo, nullptr);
    const OpzioniLayout opzioni = ui::OpzioniProgramma();
    ASSERT_TRUE(opzioni.fotoArticolo);
    EXPECT_EQ(opzioni.fotoArticolo(riga, false), QString());
    EXPECT_EQ(opzioni.fotoArticolo(riga, true), QString());

    // The photo copied from another system, its name in capitals.
    const QFileInfo nome(archive::NomeFileFoto(*articoli, articolo, false));
    ASSERT_TRUE(QDir().mkpath(nome.absolutePath()));
    const QString file = nome.absolutePath() + u'/' + nome.fileName().toUpper();
    ASSERT_NE(file, nome.filePath());
    QImage verde(40, 40, QImage::Format_RGB32);
    verde.fill(QColor(0, 200, 0));
    ASSERT_TRUE(verde.save(file, "JPG"));
    EXPECT_EQ(opzioni.fotoArticolo(riga, false), file);
    EXPECT_EQ(opzioni.fotoArticolo(riga, true), QString()) << "no second photo";
}

namespace {

/// The boxes of errors shown, in order.
QStringList errori(const base::RecordingPresenter& rec)
{
    QStringList e;
    for (const base::RecordingPresenter::Entry& v : rec.entries)
        if (v.title == u"Errore"_s)
            e << v.text;
    return e;
}

QStringList domande(const base::RecordingPresenter& rec)
{
    QStringList d;
    for (const base::RecordingPresenter::Entry& v : rec.entries)
        if (v.kind == base::RecordingPresenter::Kind::Question)
            d << v.text;
    return d;
}

/// "Email" on the dialog: the attachment the mail would carry; the mail is closed unsent.
QString allegatoMail(QWidget& f)
{
    QString allegato;
    CopioneModale copione(
        {{u"FormEmail"_s, [&](QWidget* w) {
              allegato =
                  w->findChild<QPlainTextEdit*>(u"AttachmentMemo"_s)->toPlainText().trimmed();
              w->close();
          }}});
    control<QPushButton>(f, "Button_Email")->click();
    EXPECT_TRUE(copione.finito());
    return allegato;
}

/// The invoice's header as its archive holds it.
docstore::Rec_TestFatt2v testataFattura(int n)
{
    const docstore::LetturaDocumento l =
        docstore::LeggiTestataDoc(docstore::ArchivioDocumenti(1, base::statoDate().AnnoLavoro, 0),
                                  n, docstore::impostazioniArchivio());
    return l.doc.testata.REC;
}

}  // namespace

// Issue 78: the posting rows name accounts 04, 05 and 06, a new installation has only Cassa and
// Banca, and its invoices ticked the cash book by default: every "-> PDF" asked "Conti Prima
// Nota non definiti. Continuo", and "Si" ended in an error naming accounts "0". On a new
// installation the PDF and the mail of an invoice end without an error box; the invoice's
// stock, statement and due dates are posted after its PDF, its cash book is left to the user.
TEST_F(NuovaInstallazioneTest, Issue78_APdfAndAMailOfAnInvoiceOfANewInstallationShowNoErrorBox)
{
    m_rec.answers = std::vector<int>(6, base::RispostaSi);
    auto f = dialogo(1, 1, 3);
    EXPECT_FALSE(control<QCheckBox>(*f, "CheckBox5_Pno")->isChecked());
    const QString pdf = m_dir.path() + u"/fattura3.pdf"_s;
    m_risposte = {pdf};
    control<QPushButton>(*f, "BitBtn_Pdf")->click();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << messaggi().toStdString();
    EXPECT_TRUE(errori(m_rec).isEmpty()) << messaggi().toStdString();
    // Only the year's first stock movement and statement ask for their files.
    const QString anno = QString::number(base::statoDate().AnnoLavoro);
    EXPECT_EQ(domande(m_rec),
              (QStringList{u"Archivio Prima Nota anno '"_s + anno + u" vuoto, lo creo?"_s,
                           u"Archivio E/C Vuoto, Lo creo"_s}))
        << messaggi().toStdString();
    const docstore::Rec_TestFatt2v t = testataFattura(3);
    EXPECT_EQ(t.ScaricatoMag, 1 + 2 + 8);

    m_rec.clear();
    const QString allegato = allegatoMail(*f);
    EXPECT_TRUE(QFileInfo::exists(allegato)) << allegato.toStdString();
    EXPECT_TRUE(errori(m_rec).isEmpty()) << messaggi().toStdString();
}

// Issue 109: "No" to the creation of the year's movement file stopped the stock update of the
// posting: "File non creato", then "Nell'aggiornamento del Magazzino ... Esegui successivamente",
// no article written and the invoice left to be unloaded. The stock is now updated without the
// movement file, nothing is said and the invoice is marked as unloaded. (The sample articles
// keep no stock field; the articles' own update is seen by the store's tests.)
TEST_F(NuovaInstallazioneTest, Issue109_NoToTheMovementFileStillUpdatesTheStockOfThePosting)
{
    m_rec.answers = std::vector<int>(6, base::RispostaNo);
    auto f = dialogo(1, 1, 3);
    for (const char* c : {"CheckBox2_Eco", "CheckBox4_Sca", "CheckBox5_Pno"})
        control<QCheckBox>(*f, c)->setChecked(false);
    control<QCheckBox>(*f, "CheckBox1_Mag")->setChecked(true);
    control<QPushButton>(*f, "BitBtn6_ScarDoc")->click();
    const QString anno = QString::number(base::statoDate().AnnoLavoro);
    EXPECT_TRUE(
        domande(m_rec).contains(u"Archivio Prima Nota anno '"_s + anno + u" vuoto, lo creo?"_s))
        << messaggi().toStdString();
    EXPECT_TRUE(errori(m_rec).isEmpty()) << messaggi().toStdString();
    EXPECT_FALSE(messaggi().contains(u"Nell'aggiornamento del Magazzino"_s))
        << messaggi().toStdString();
    EXPECT_FALSE(QFileInfo::exists(docstore::NomeFileMovMag(base::statoDate().AnnoLavoro, false)));
    EXPECT_EQ(testataFattura(3).ScaricatoMag & 1, 1);
}

// Issue 78: with the cash book ticked and rows naming accounts the list does not hold, "Si" to
// "Conti Prima Nota non definiti. Continuo" posted to account 0 and showed "Nell'aggiornamento
// della Prima Nota [conti: "0" "0" "0"]". Rows without an account register nothing: the
// document's cash book is left for a later run, without an error box.
TEST_F(NuovaInstallazioneTest, Issue78_RowsWithoutAccountsLeaveTheCashBookForLaterWithNoError)
{
    base::impostazioni().ParametriRegDoc = cashbook::ParametriRegDocDefault();
    m_rec.answers = std::vector<int>(6, base::RispostaSi);
    auto f = dialogo(1, 1, 3);
    control<QCheckBox>(*f, "CheckBox5_Pno")->setChecked(true);
    const int progressivo = base::statoRoutineVarie().NumProgrPN;
    const QString pdf = m_dir.path() + u"/fattura3.pdf"_s;
    m_risposte = {pdf};
    control<QPushButton>(*f, "BitBtn_Pdf")->click();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << messaggi().toStdString();
    EXPECT_TRUE(domande(m_rec).contains(u"Conti Prima Nota non definiti. Continuo"_s));
    EXPECT_TRUE(errori(m_rec).isEmpty()) << messaggi().toStdString();
    EXPECT_EQ(base::statoRoutineVarie().NumProgrPN, progressivo);
    const docstore::Rec_TestFatt2v t = testataFattura(3);
    // Stock, statement and due dates done; the cash book proposed again next time.
    EXPECT_EQ(t.ScaricatoMag, 1 + 2 + 8);
    EXPECT_TRUE(t.sRegPnotaDoc2.isEmpty()) << t.sRegPnotaDoc2.toStdString();
}

// Issue 78: a new installation leaves module 6, the withholding-tax module, empty while the
// withholding rule is on, and a withholding invoice resolved to the layout "Vuoto": "-> PDF"
// said "Parametri foglio non definiti (Vuoto.Pdp)" and wrote nothing. It prints with the
// invoice's layout.
TEST_F(NuovaInstallazioneTest, Issue78_AWithholdingInvoiceOfANewInstallationPrintsWithItsLayout)
{
    docstore::StatoDocumenti& s = docstore::stato();
    s.TipoDocCorrente = 1;
    (void)docstore::ImpostaSerieDoc(1, 0);
    ASSERT_TRUE(ApriDocumentoStampa(3, false));
    s.Testata.REC.PercRitAcc = 20;
    ASSERT_TRUE(docstore::SalvaTestataDoc());

    auto f = dialogo(1, 1, 3);
    mostraPagina(*f, u"TabSheet2"_s);
    // The page's first showing fills the empty slots from the print-modules folder (issue 92);
    // a module 6 the user empties again is the case of this issue.
    auto* modulo6 = control<QLineEdit>(*f, "Edit_6");
    EXPECT_EQ(modulo6->text(), u"Fattura def"_s);
    modulo6->setText(QString());
    EXPECT_TRUE(control<QLabel>(*f, "Label13c")->isVisibleTo(f.get()));
    for (const char* c : {"CheckBox1_Mag", "CheckBox2_Eco", "CheckBox4_Sca", "CheckBox5_Pno"})
        control<QCheckBox>(*f, c)->setChecked(false);
    const QString pdf = m_dir.path() + u"/ritenuta.pdf"_s;
    m_risposte = {pdf};
    control<QPushButton>(*f, "BitBtn_Pdf")->click();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << messaggi().toStdString();
    EXPECT_TRUE(errori(m_rec).isEmpty()) << messaggi().toStdString();
    if (popplerPresente()) {
        const QString testo = testoPdf(pdf);
        EXPECT_TRUE(testo.contains(u"Neri Mario"_s)) << testo.toStdString();
        EXPECT_TRUE(testo.contains(u"Articolo numero 1"_s)) << testo.toStdString();
    }
}

// Issue 78: the exchange folder of a data folder from Windows may have its name in another case
// ("PDF"); the mail's PDF was written into a second folder "Pdf" made beside it.
TEST_F(NuovaInstallazioneTest, Issue78_AMailsPdfGoesIntoTheExchangeFolderWhateverItsCase)
{
    const QString archivi = base::CartellaODati(base::cartelle().CartellaArchivi);
    const QString scambio = base::CartellaScambioEspansa();
    ASSERT_TRUE(QFileInfo(scambio).isDir()) << scambio.toStdString();
    const QString maiuscolo = QFileInfo(scambio).absolutePath() + u"/PDF"_s;
    ASSERT_TRUE(QDir().rename(scambio, maiuscolo));

    auto f = dialogo(1, 1, 3);
    for (const char* c : {"CheckBox1_Mag", "CheckBox2_Eco", "CheckBox4_Sca", "CheckBox5_Pno"})
        control<QCheckBox>(*f, c)->setChecked(false);
    const QString allegato = allegatoMail(*f);
    EXPECT_EQ(QFileInfo(allegato).absolutePath(), maiuscolo);
    EXPECT_TRUE(QFileInfo::exists(allegato)) << allegato.toStdString();
    EXPECT_EQ(QDir(archivi).entryList({u"pdf"_s}, QDir::Dirs), QStringList{u"PDF"_s});
}

// Issue 80: "il peso" was offered whatever the articles archive held, and a stored "do not print
// the weight" applied to articles that have none. The box shows when the articles have their
// weight field, and its tick takes the weight off the printed document.
TEST_F(NuovaInstallazioneTest, Issue80_TheWeightBoxFollowsTheArticlesAndLeavesTheWeightOut)
{
    // The invoice layout of the data folder, named in another case, prints the total weight.
    const QString layout =
        platform::findExistingPath(base::CartellaModuliStampa() + u"FATTURA DEF.pdp"_s);
    LayoutPdp l;
    ASSERT_TRUE(LoadLayoutFileSenzaAvvisi(layout, l)) << layout.toStdString();
    RecParDoc2& peso = l.ParTotali[28];
    peso.Cart1 = u"Arial"_s;
    peso.Size1 = 10;
    peso.Lung1 = 60;
    peso.x1 = 20;
    peso.y1 = 200;
    peso.Alln1 = 1;
    peso.Prefisso = u"Peso merce kg "_s;
    ASSERT_TRUE(WriteLayoutFile(layout, l));

    struct Caso {
        const char* nome;
        bool campoPeso;       ///< the articles archive has "Peso Unitario"
        bool nonPesoSalvato;  ///< the box's value kept from the last run
        bool spunta;          ///< ticked by the user, where shown
        bool visibile;
        QString stampato;  ///< the weight line of the PDF; empty: none
    };
    const std::vector<Caso> casi = {
        {"con peso", true, false, false, true, u"Peso merce kg 120"_s},
        {"con peso, non stampare", true, false, true, true, QString()},
        {"con peso, valore salvato", true, true, true, true, QString()},
        // The documents keep the weight they were saved with; no box can leave it out.
        {"senza peso, valore salvato", false, true, false, false, u"Peso merce kg 120"_s},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        if (!caso.campoPeso) {
            // The same articles with that field renamed: no weight to leave out.
            QString nome = u"ARTICOLI"_s;
            std::int32_t arita = 0;
            std::int32_t tipo = 0;
            std::int32_t numero = 0;
            archive::TINF_CAMPI campi{};
            ASSERT_TRUE(archive::LeggiStrutturaArchivio(nome, arita, tipo, campi, numero));
            for (archive::INF_CAMPI& c : campi)
                if (c.NomeCampo == u"Peso Unitario"_s)
                    c.NomeCampo = u"Note interne"_s;
            ASSERT_TRUE(archive::ScriviStrutturaArchivio(nome, arita, tipo, campi, numero));
            base::serviziAvvio().loadArchives(true);
        }
        ASSERT_EQ(archive::EsisteCampo(archive::statoArchivi().ArchArticoli.get(), 48),
                  caso.campoPeso);
        ValoriStampa v = LeggiValoriStampa(base::ultima());
        v.nonPeso = caso.nonPesoSalvato;
        ScriviValoriStampa(base::ultima(), v);

        auto f = dialogo(1, 1, 1);
        for (const char* c : {"CheckBox1_Mag", "CheckBox2_Eco", "CheckBox4_Sca", "CheckBox5_Pno"})
            control<QCheckBox>(*f, c)->setChecked(false);
        auto* nps = control<QCheckBox>(*f, "CheckBox_Nps");
        EXPECT_EQ(nps->isVisibleTo(f.get()), caso.visibile);
        EXPECT_EQ(nps->isChecked(), caso.visibile && caso.nonPesoSalvato);
        if (caso.visibile)
            nps->setChecked(caso.spunta);
        const QString pdf = m_dir.path() + u"/peso.pdf"_s;
        m_risposte = {pdf};
        control<QPushButton>(*f, "BitBtn_Pdf")->click();
        ASSERT_TRUE(QFileInfo::exists(pdf)) << messaggi().toStdString();
        if (popplerPresente()) {
            const QString testo = testoPdf(pdf);
            static const QRegularExpression riga(u"Peso merce kg[^\\n]*"_s);
            EXPECT_EQ(riga.match(testo).captured().trimmed(), caso.stampato) << testo.toStdString();
        }
    }
}

// Issue 108: the captions of the charges came from the settings read at start, so a charge
// another workstation renamed since printed with its old name; the print never read the
// shared settings again. Each print reads them first.
TEST_F(NuovaInstallazioneTest, Issue108_APrintTakesTheChargeNamesAnotherWorkstationGaveSince)
{
    if (!popplerPresente())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Invoice 3 carries transport, and the shipped invoice layout prints it with its caption
    // at the foot.
    docstore::StatoDocumenti& s = docstore::stato();
    s.TipoDocCorrente = 1;
    (void)docstore::ImpostaSerieDoc(1, 0);
    ASSERT_TRUE(ApriDocumentoStampa(3, false));
    s.Testata.REC.TrasportoDoc = 10;
    s.Testata.REC.TotTrasportoDoc = 10;
    ASSERT_TRUE(docstore::SalvaTestataDoc());
    const QString layout =
        base::CartellaODati(base::cartelle().CartellaParametri) + u"Fattura Def.Pdp"_s;
    {
        const auto l = std::make_unique<LayoutPdp>();
        LoadLayoutFile(layout, *l);
        RecParDoc2& trasporto = l->ParTestata[20 - 1];
        trasporto.x1 = 10;
        trasporto.y1 = 280;
        trasporto.Lung1 = 60;
        trasporto.Cart1 = u"Arial"_s;
        trasporto.Size1 = 10;
        trasporto.Alln1 = 101;  // the caption before the value
        ASSERT_TRUE(platform::writeWholeFile(layout, ScriviLayout(*l)));
    }
    m_rec.answers = std::vector<int>(6, base::RispostaSi);
    auto f = dialogo(1, 1, 3);
    for (const char* c : {"CheckBox1_Mag", "CheckBox2_Eco", "CheckBox4_Sca", "CheckBox5_Pno"})
        control<QCheckBox>(*f, c)->setChecked(false);
    const QString prima = m_dir.path() + u"/prima.pdf"_s;
    m_risposte = {prima};
    control<QPushButton>(*f, "BitBtn_Pdf")->click();
    ASSERT_TRUE(QFileInfo::exists(prima)) << messaggi().toStdString();
    EXPECT_TRUE(testoPdf(prima).contains(u"Trasporto"_s)) << testoPdf(prima).toStdString();

    // The other workstation renames transport and the sundry charges in the shared settings.
    const testsupport::ChildOutcome altra = testsupport::runInChild([](QByteArray&) {
        base::LeggiMulti();
        base::impostazioni().NomiSpeseVendite = u"Nolo|Imballo"_s;
        return base::ScriviMulti() ? 0 : 1;
    });
    ASSERT_TRUE(altra.exited);
    ASSERT_EQ(altra.exitCode, 0);

    const QString dopo = m_dir.path() + u"/dopo.pdf"_s;
    m_risposte = {dopo};
    control<QPushButton>(*f, "BitBtn_Pdf")->click();
    ASSERT_TRUE(QFileInfo::exists(dopo)) << messaggi().toStdString();
    const QString testo = testoPdf(dopo);
    EXPECT_TRUE(testo.contains(u"Nolo"_s)) << testo.toStdString();
    EXPECT_FALSE(testo.contains(u"Trasporto"_s)) << testo.toStdString();
    EXPECT_TRUE(errori(m_rec).isEmpty()) << messaggi().toStdString();
}
