// The printing dialog on a new installation with the services the program installs: the
// series and their print settings, the creation window's modified mark, the posting rows'
// codes and the document access check of the exports.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/file_a1r.h"
#include "archive/struttura.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/ultima.h"
#include "docprint/creazione_fe.h"
#include "docprint/dialogo_stampa.h"
#include "docprint/ditta_fe.h"
#include "docprint/esporta_documenti.h"
#include "docprint/fattura_pa.h"
#include "docprint/file_layout.h"
#include "docprint/parametri_documento.h"
#include "docprint/ui/pagina_filconad.h"
#include "docprint/ui/stampante_documenti.h"
#include "docprint/ui/valori_dialogo_stampa.h"
#include "docprint/valori_stampa.h"
#include "docprint_ui/fixture_nuova_installazione.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/documento.h"
#include "docstore/file_documento.h"
#include "docstore/file_str.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "mail/dati_email.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"
#include "report/scelta_file.h"
#include "report_ui/copione_modale.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ui/form_messaggio.h"
#include "shell/utenti.h"
#include "support/child_process.h"
#include "support/control.h"
#include "support/digita_cella.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;
using fixturenuova::NuovaInstallazioneTest;
using testreport::CopioneModale;
using testsupport::control;
using testsupport::readBytes;

namespace {

ContestoParametri contestoFatture()
{
    ContestoParametri c;
    c.tipo = 1;
    c.annoLavoro = base::statoDate().AnnoLavoro;
    return c;
}

ParametriDocumento leggiParametri(int serie)
{
    return LeggiParametriDocumento(docstore::NomeFileSysDoc(1, serie), contestoFatture());
}

class DialogoStampaInstallazione : public NuovaInstallazioneTest {
protected:
    /// The dialog with its export and FILCONAD pages, as ApriStampaDocumento makes it.
    std::unique_ptr<TFormFattSt> dialogoConPagine(int tipo, int modo, int n)
    {
        ContestoStampa c;
        c.tipo = tipo;
        c.posizione = n;
        c.modo = modo;
        docstore::stato().TipoDocCorrente = tipo;
        ImpostaServiziStampa(c);
        const PagineStampa pagine = PreparaPagineStampa(c);
        auto f = std::make_unique<TFormFattSt>(std::move(c));
        InserisciPagineStampa(*f, pagine);
        return f;
    }

    /// The invoices get a second series, "Bollettario B", whose print settings are its own:
    /// three copies on module 4 by default, no stock update.
    void secondaSerie()
    {
        base::ultima().NumeriSerieTipo[std::size_t(docstore::IndiceTipoDoc(1))] = 2;
        ParametriDocumento b = leggiParametri(0);
        b.numero[113] = 3;
        b.numero[134] = 4;
        b.numero[136] = 0;
        b.secondoModello = u"Fattura Def"_s;
        ASSERT_TRUE(SalvaParametriDocumento(docstore::NomeFileSysDoc(1, 1), b));
    }
};

}  // namespace

// Issue 87: a change of series left the copies, the modules and the defaults of the series the
// dialog opened on, and "Default" saved them into that series' file.
TEST_F(DialogoStampaInstallazione, Issue87_ASeriesChangeLoadsThatSeriesSettingsAndDefaultSavesThere)
{
    secondaSerie();
    const QString fileA = docstore::NomeFileSysDoc(1, 0);
    const QString fileB = docstore::NomeFileSysDoc(1, 1);
    auto f = dialogo(1, 1, 0);
    EXPECT_EQ(control<QSpinBox>(*f, "NumberBox3")->value(), 1);
    EXPECT_TRUE(control<QCheckBox>(*f, "CheckBox1_Mag")->isChecked());
    const QByteArray primaA = readBytes(fileA);

    control<QRadioButton>(*f, "RadioGroup1_1")->click();
    EXPECT_EQ(control<QSpinBox>(*f, "NumberBox3")->value(), 3);
    EXPECT_FALSE(control<QCheckBox>(*f, "CheckBox1_Mag")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*f, "RadioButton_4")->isChecked());
    EXPECT_EQ(control<QLineEdit>(*f, "Edit_4")->text(), u"Fattura Def"_s);
    EXPECT_EQ(docstore::SerieDoc(1), 1);

    mostraPagina(*f, u"TabSheet2"_s);
    control<QLineEdit>(*f, "Edit_5")->setText(u"F-Proforma Def"_s);
    control<QPushButton>(*f, "Button_def")->click();
    const ParametriDocumento b = leggiParametri(1);
    EXPECT_EQ(b.terzoModello, u"F-Proforma Def"_s);
    EXPECT_EQ(b.numero[113], 3);
    EXPECT_EQ(b.numero[134], 4);
    EXPECT_EQ(readBytes(fileA), primaA) << "the first series' file is left alone";
    EXPECT_TRUE(m_rec.texts().isEmpty()) << messaggi().toStdString();
}

// Every document shown put the module, its names and the "stampa anche" ticks back to the
// type's settings, and the weight and data-size boxes to their stored values: what the user had
// chosen to print was gone on moving to another invoice. Those settings are loaded at opening
// and with a series; a document shown afterwards leaves the user's choices.
TEST_F(DialogoStampaInstallazione, Issue109_ADocumentShownKeepsTheModuleAndThePrintAlsoTicks)
{
    secondaSerie();
    ParametriDocumento a = leggiParametri(0);
    a.numero[206] = 1;  // module 6 printed as well
    ASSERT_TRUE(SalvaParametriDocumento(docstore::NomeFileSysDoc(1, 0), a));
    ParametriDocumento b = leggiParametri(1);
    b.numero[206] = 8;  // module 3
    ASSERT_TRUE(SalvaParametriDocumento(docstore::NomeFileSysDoc(1, 1), b));
    const int moduloA = int(a.numero[134]);
    ASSERT_NE(moduloA, 2);
    const QString nome4A = NomiModuli(a)[3];
    const QString nome4B = NomiModuli(leggiParametri(1))[3];

    auto f = dialogo(1, 1, 1);
    mostraPagina(*f, u"TabSheet2"_s);
    auto* numero = control<QSpinBox>(*f, "NumberBox4");
    auto* nps = control<QCheckBox>(*f, "CheckBox_Nps");
    ASSERT_FALSE(nps->isHidden()) << "the sample's articles have a weight";
    const auto stato = [&] {
        const OpzioniStampaDocumenti o = f->LeggiOpzioniStampa();
        return u"modulo %1 anche %2 dim %3 peso %4 [%5]"_s.arg(o.modulo)
            .arg(o.mascheraStampaAnche)
            .arg(int(o.mostraDimensioneMax))
            .arg(int(o.nonPeso))
            .arg(o.nomiModuli[3]);
    };
    const auto atteso = [](int modulo, int anche, int dim, int peso, const QString& nome4) {
        return u"modulo %1 anche %2 dim %3 peso %4 [%5]"_s.arg(modulo)
            .arg(anche)
            .arg(dim)
            .arg(peso)
            .arg(nome4);
    };
    const int peso = int(nps->isChecked());
    EXPECT_EQ(stato(), atteso(moduloA, 1, 0, peso, nome4A)) << "the first series' settings";

    control<QRadioButton>(*f, "RadioButton_2")->click();
    control<QCheckBox>(*f, "CheckBox_St5")->setChecked(true);
    control<QLineEdit>(*f, "Edit_4")->setText(u"Fattura Estero"_s);
    control<QCheckBox>(*f, "CheckBox7")->setChecked(true);
    nps->setChecked(!peso);
    const QString scelto = atteso(2, 2, 1, !peso, u"Fattura Estero"_s);
    ASSERT_EQ(stato(), scelto);

    struct Passo {
        const char* cosa;
        std::function<void()> fai;
        QString atteso;
    };
    const std::vector<Passo> passi{
        {"another invoice of the series", [&] { numero->setValue(2); }, scelto},
        {"\"più documenti\" and back",
         [&] {
             control<QRadioButton>(*f, "RadioButton4")->click();
             control<QRadioButton>(*f, "RadioButton3")->click();
         },
         scelto},
        // A series loads its own settings; the two boxes are the user's, not the series'.
        {"the second series", [&] { control<QRadioButton>(*f, "RadioGroup1_1")->click(); },
         atteso(4, 8, 1, !peso, nome4B)},
        {"the first series again", [&] { control<QRadioButton>(*f, "RadioGroup1_0")->click(); },
         atteso(moduloA, 1, 1, !peso, nome4A)},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.cosa);
        p.fai();
        EXPECT_EQ(stato(), p.atteso);
    }
    EXPECT_TRUE(m_rec.texts().isEmpty()) << messaggi().toStdString();
}

// Issue 87: in multi-user mode "Default" wrote the settings as the dialog read them at its
// opening over what another station saved meanwhile.
TEST_F(DialogoStampaInstallazione, Issue87_InMultiUserModeDefaultKeepsAnotherStationsChanges)
{
    base::impostazioni().MultiutenteOk = true;
    auto f = dialogo(1, 1, 0);
    mostraPagina(*f, u"TabSheet2"_s);

    ParametriDocumento altra = leggiParametri(0);
    altra.numero[113] = 5;
    altra.doc.titolo = u"Fattura accompagnatoria"_s;
    ASSERT_TRUE(SalvaParametriDocumento(docstore::NomeFileSysDoc(1, 0), altra));

    control<QLineEdit>(*f, "Edit_5")->setText(u"F-Proforma Def"_s);
    control<QPushButton>(*f, "Button_def")->click();
    const ParametriDocumento p = leggiParametri(0);
    EXPECT_EQ(p.terzoModello, u"F-Proforma Def"_s);
    EXPECT_EQ(p.numero[113], 5);
    EXPECT_EQ(p.doc.titolo, u"Fattura accompagnatoria"_s);
}

// Issue 92: the first showing of page "Modulo" fills the module slots a new installation left
// empty from the layouts of the print-modules folder, and saves them.
TEST_F(DialogoStampaInstallazione, Issue92_TheFirstShowingOfTheModulesPageFillsTheEmptySlots)
{
    ASSERT_TRUE(leggiParametri(0).terzoModello.isEmpty());
    auto f = dialogo(1, 1, 0);
    EXPECT_TRUE(control<QLineEdit>(*f, "Edit_5")->text().isEmpty());
    mostraPagina(*f, u"TabSheet2"_s);
    // The search names the files as it finds them, the first letter upper-cased.
    EXPECT_EQ(control<QLineEdit>(*f, "Edit_5")->text(), u"Fattura acq def"_s);
    EXPECT_EQ(control<QLineEdit>(*f, "Edit_6")->text(), u"Fattura def"_s);
    EXPECT_FALSE(control<QLabel>(*f, "Label_5")->text().isEmpty());
    const ParametriDocumento p = leggiParametri(0);
    EXPECT_EQ(p.terzoModello, u"Fattura acq def"_s);
    EXPECT_EQ(p.quartoModello, u"Fattura def"_s);
    // The slots the installation filled keep their layouts.
    EXPECT_EQ(control<QLineEdit>(*f, "Edit_2")->text(), u"F-proforma def"_s);
}

// Issue 87: the electronic-invoice window opened and closed without a change set the
// modified mark: its title read " [modific.]" and every later opening asked the split-payment
// and credit-note questions.
TEST_F(DialogoStampaInstallazione, Issue87_TheCreationWindowOpenedAndClosedUnchangedMarksNothing)
{
    const auto apriChiudi = [this] {
        QString titolo;
        CopioneModale copione({{u"FormDocXml"_s, [&](QWidget* w) {
                                    titolo = w->windowTitle();
                                    w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
                                }}});
        auto f = dialogo(1, 3, 1);
        auto* crea = control<QPushButton>(*f, "Button_Elct");
        EXPECT_TRUE(crea->isEnabled());
        crea->click();
        EXPECT_TRUE(copione.finito()) << messaggi().toStdString();
        return titolo;
    };
    // The first opening gives the invoice its electronic-invoice data.
    (void)apriChiudi();
    // The program starts again on the same data.
    platform::resetAllState();
    avvia();
    const QString archivio = base::CartellaODati(base::cartelle().CartellaDati);
    const auto tst = QDir(archivio).entryList({u"FT*.TS*"_s}, QDir::Files);
    std::map<QString, QByteArray> prima;
    for (const QString& n : tst)
        prima[n] = readBytes(QDir(archivio).filePath(n));
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        const QString titolo = apriChiudi();
        EXPECT_FALSE(titolo.isEmpty());
        EXPECT_FALSE(titolo.contains(u"[modific.]"_s)) << titolo.toStdString();
    }
    for (const auto& [n, bytes] : prima)
        EXPECT_EQ(readBytes(QDir(archivio).filePath(n)), bytes) << n.toStdString();
}

// Issue 107: sample invoice 1 went out with its customer's code ABC1234 and its certified-mail
// address together, which the exchange system refuses; the address goes into the file only
// beside the code 0000000, and the recipient check says when it is left out.
TEST_F(DialogoStampaInstallazione, Issue107_TheRecipientsPecGoesIntoTheXmlOnlyBesideCode0000000)
{
    struct Caso {
        QString codice;  ///< typed over the customer's; empty: the customer's own
        bool pec;
    };
    opzioniFinestraFE().RadioGroup_Antpr = 2;  // no preview of the file made
    for (const Caso& k : {Caso{QString(), false}, Caso{u"0000000"_s, true}}) {
        SCOPED_TRACE(k.codice.toStdString());
        QString errori;
        QString codiceMostrato;
        QString pecMostrata;
        CopioneModale copione({{u"FormDocXml"_s, [&](QWidget* w) {
                                    auto* codice = w->findChild<QLineEdit*>(u"Ed_CodUf1"_s);
                                    codiceMostrato = codice->text();
                                    pecMostrata = w->findChild<QLineEdit*>(u"Ed_PecCl1"_s)->text();
                                    if (!k.codice.isEmpty())
                                        codice->setText(k.codice);
                                    w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
                                    errori =
                                        w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
                                    w->close();
                                }}});
        m_rec.clear();
        auto f = dialogo(1, 3, 1);
        control<QPushButton>(*f, "Button_Elct")->click();
        ASSERT_TRUE(copione.finito()) << messaggi().toStdString();
        EXPECT_EQ(codiceMostrato, u"ABC1234"_s);
        EXPECT_EQ(pecMostrata, u"bianchi@pec.it"_s);
        EXPECT_TRUE(errori.isEmpty()) << errori.toStdString();
        const QStringList creati = m_rec.texts().filter(u"Creato il file "_s);
        ASSERT_EQ(creati.size(), 1) << messaggi().toStdString();
        const QString file = creati.first().mid(15).section(u"\r\n"_s, 0, 0);
        const QByteArray xml = readBytes(file);
        ASSERT_FALSE(xml.isEmpty()) << file.toStdString();
        const QByteArray codice = k.codice.isEmpty() ? "ABC1234" : "0000000";
        EXPECT_TRUE(xml.contains("<CodiceDestinatario>" + codice + "</CodiceDestinatario>"));
        EXPECT_EQ(xml.contains("<PECDestinatario>bianchi@pec.it</PECDestinatario>"), k.pec)
            << xml.left(1500).toStdString();
        QString errore;
        const auto schema = SchemaFE::carica(CartellaSchemiFE(), false, errore);
        ASSERT_TRUE(schema) << errore.toStdString();
        EXPECT_EQ(schema->valida(xml), QStringList());
        // The check names the address left out, with the file made.
        EXPECT_EQ(creati.first().contains(u"La pec del destinatario (bianchi@pec.it) non è "
                                          u"riportata nel file"_s),
                  !k.pec)
            << creati.first().toStdString();
    }
}

// Issue 107: a payment row's bank data stayed on screen when its mode was changed from a
// transfer to cash, and the window's data dropped them without a word; the row's five bank cells
// empty as the mode changes.
TEST_F(DialogoStampaInstallazione, Issue107_AModeOtherThanATransferEmptiesTheRowsBankCellsAtOnce)
{
    const std::vector<std::pair<int, QString>> banca = {{6, u"BancaX"_s},
                                                        {7, u"IT60X0542811101000000123456"_s},
                                                        {8, u"05428"_s},
                                                        {9, u"11101"_s},
                                                        {10, u"BPMOIT22XXX"_s}};
    opzioniFinestraFE().RadioGroup_Antpr = 2;  // no preview of the file made
    QStringList dopoMP05;
    QStringList dopoMP01;
    QString errori;
    CopioneModale copione({{u"FormDocXml"_s, [&](QWidget* w) {
                                auto* spunta = w->findChild<QCheckBox*>(u"CheckBox_24"_s);
                                if (!spunta->isChecked())
                                    spunta->click();
                                auto* g = w->findChild<QTableWidget*>(u"StringGrid_242"_s);
                                auto celle = [&] {
                                    QStringList t;
                                    for (const auto& [c, v] : banca)
                                        t << (g->item(0, c) ? g->item(0, c)->text() : QString());
                                    return t;
                                };
                                ASSERT_TRUE(testsupport::digitaCella(g, 0, 1, u"MP05"_s));
                                for (const auto& [c, v] : banca)
                                    ASSERT_TRUE(testsupport::digitaCella(g, 0, c, v));
                                // Another transfer code typed keeps them.
                                ASSERT_TRUE(testsupport::digitaCella(g, 0, 1, u"mp05"_s));
                                dopoMP05 = celle();
                                ASSERT_TRUE(testsupport::digitaCella(g, 0, 1, u"MP01"_s));
                                dopoMP01 = celle();
                                w->findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
                                w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
                                errori =
                                    w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
                                w->close();
                            }}});
    auto f = dialogo(1, 3, 1);
    f->show();
    control<QPushButton>(*f, "Button_Elct")->click();
    ASSERT_TRUE(copione.finito()) << messaggi().toStdString();
    QStringList attese;
    for (const auto& [c, v] : banca)
        attese << v;
    EXPECT_EQ(dopoMP05, attese);
    EXPECT_EQ(dopoMP01, QStringList(5, QString()));
    EXPECT_TRUE(errori.isEmpty()) << errori.toStdString();
    const QStringList creati = m_rec.texts().filter(u"Creato il file "_s);
    ASSERT_EQ(creati.size(), 1) << messaggi().toStdString();
    const QByteArray xml = readBytes(creati.first().mid(15).section(u"\r\n"_s, 0, 0));
    EXPECT_TRUE(xml.contains("<ModalitaPagamento>MP01</ModalitaPagamento>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("IBAN")) << xml.toStdString();
}

// A payment row without a mode is written with the list's mode: under a transfer its bank goes
// into the file, not dropped as for a mode that has none.
TEST_F(DialogoStampaInstallazione, Issue107_ARowWithoutAModeKeepsItsBankUnderTheListsTransfer)
{
    opzioniFinestraFE().RadioGroup_Antpr = 2;  // no preview of the file made
    QString errori;
    QString iban;
    CopioneModale copione(
        {{u"FormDocXml"_s, [&](QWidget* w) {
              auto* spunta = w->findChild<QCheckBox*>(u"CheckBox_24"_s);
              if (!spunta->isChecked())
                  spunta->click();
              auto* lista = w->findChild<QComboBox*>(u"Cb_CondPag6"_s);
              lista->setCurrentIndex(lista->findText(u"MP05   bonifico"_s));
              auto* g = w->findChild<QTableWidget*>(u"StringGrid_242"_s);
              ASSERT_TRUE(testsupport::digitaCella(g, 0, 1, u"MP05"_s));
              ASSERT_TRUE(testsupport::digitaCella(g, 0, 6, u"BancaX"_s));
              ASSERT_TRUE(testsupport::digitaCella(g, 0, 7, u"IT60X0542811101000000123456"_s));
              ASSERT_TRUE(testsupport::digitaCella(g, 0, 1, QString()));
              ASSERT_TRUE(g->item(0, 1) && g->item(0, 1)->text().isEmpty());
              iban = g->item(0, 7) ? g->item(0, 7)->text() : QString();
              w->findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
              w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
              errori = w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
              w->close();
          }}});
    auto f = dialogo(1, 3, 1);
    f->show();
    control<QPushButton>(*f, "Button_Elct")->click();
    ASSERT_TRUE(copione.finito()) << messaggi().toStdString();
    EXPECT_EQ(iban, u"IT60X0542811101000000123456"_s);
    EXPECT_TRUE(errori.isEmpty()) << errori.toStdString();
    const QStringList creati = m_rec.texts().filter(u"Creato il file "_s);
    ASSERT_EQ(creati.size(), 1) << messaggi().toStdString();
    const QByteArray xml = readBytes(creati.first().mid(15).section(u"\r\n"_s, 0, 0));
    EXPECT_TRUE(xml.contains("<ModalitaPagamento>MP05</ModalitaPagamento>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<IBAN>IT60X0542811101000000123456</IBAN>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<IstitutoFinanziario>BancaX</IstitutoFinanziario>"))
        << xml.toStdString();
    QString errore;
    const auto schema = SchemaFE::carica(CartellaSchemiFE(), false, errore);
    ASSERT_TRUE(schema) << errore.toStdString();
    EXPECT_EQ(schema->valida(xml), QStringList());
}

// A payment row without a mode of its own has the list's: when that is no transfer, the row's
// bank cells empty on screen as the file drops them, whether the list's mode changes or the
// row's own is emptied. A row with a transfer of its own keeps its bank.
TEST_F(DialogoStampaInstallazione, Issue107_ARowWithTheListsModeEmptiesItsBankWhenThatIsNoTransfer)
{
    const std::vector<std::pair<int, QString>> banca = {{6, u"BancaX"_s},
                                                        {7, u"IT60X0542811101000000123456"_s},
                                                        {8, u"05428"_s},
                                                        {9, u"11101"_s},
                                                        {10, u"BPMOIT22XXX"_s}};
    struct Caso {
        const char* nome;
        const char* listaPrima;
        const char* propria;      ///< the row's own mode as the bank is typed
        const char* propriaDopo;  ///< then typed over it; nullptr: left
        const char* listaDopo;    ///< then chosen in the list; nullptr: left
        bool bancaResta;
        const char* modalitaXml;
    };
    const std::vector<Caso> casi = {
        {"the list turns to cash", "MP05   bonifico", "", nullptr, "MP01   contanti", false,
         "MP01"},
        {"the row's own transfer", "MP05   bonifico", "MP05", nullptr, "MP01   contanti", true,
         "MP05"},
        {"the row's mode emptied under cash", "MP01   contanti", "MP05", "", nullptr, false,
         "MP01"},
    };
    opzioniFinestraFE().RadioGroup_Antpr = 2;  // no preview of the file made
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QStringList mostrate;
        QString errori;
        CopioneModale copione(
            {{u"FormDocXml"_s, [&](QWidget* w) {
                  auto* spunta = w->findChild<QCheckBox*>(u"CheckBox_24"_s);
                  if (!spunta->isChecked())
                      spunta->click();
                  auto* lista = w->findChild<QComboBox*>(u"Cb_CondPag6"_s);
                  lista->setCurrentIndex(lista->findText(QString::fromUtf8(k.listaPrima)));
                  auto* g = w->findChild<QTableWidget*>(u"StringGrid_242"_s);
                  ASSERT_TRUE(testsupport::digitaCella(g, 0, 1, QString::fromUtf8(k.propria)));
                  for (const auto& [c, v] : banca)
                      ASSERT_TRUE(testsupport::digitaCella(g, 0, c, v));
                  if (k.propriaDopo) {
                      ASSERT_TRUE(
                          testsupport::digitaCella(g, 0, 1, QString::fromUtf8(k.propriaDopo)));
                  }
                  if (k.listaDopo)
                      lista->setCurrentIndex(lista->findText(QString::fromUtf8(k.listaDopo)));
                  ASSERT_TRUE(g->item(0, 1));
                  ASSERT_EQ(g->item(0, 1)->text(),
                            QString::fromUtf8(k.propriaDopo ? k.propriaDopo : k.propria));
                  for (const auto& [c, v] : banca)
                      mostrate << (g->item(0, c) ? g->item(0, c)->text() : QString());
                  w->findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
                  w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
                  errori = w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
                  w->close();
              }}});
        m_rec.clear();
        auto f = dialogo(1, 3, 1);
        f->show();
        control<QPushButton>(*f, "Button_Elct")->click();
        ASSERT_TRUE(copione.finito()) << messaggi().toStdString();
        QStringList attese;
        for (const auto& [c, v] : banca)
            attese << (k.bancaResta ? v : QString());
        EXPECT_EQ(mostrate, attese);
        EXPECT_TRUE(errori.isEmpty()) << errori.toStdString();
        const QStringList creati = m_rec.texts().filter(u"Creato il file "_s);
        ASSERT_EQ(creati.size(), 1) << messaggi().toStdString();
        const QByteArray xml = readBytes(creati.first().mid(15).section(u"\r\n"_s, 0, 0));
        EXPECT_TRUE(xml.contains("<ModalitaPagamento>" + QByteArray(k.modalitaXml) +
                                 "</ModalitaPagamento>"))
            << xml.toStdString();
        EXPECT_EQ(xml.contains("<IBAN>IT60X0542811101000000123456</IBAN>"), k.bancaResta)
            << xml.toStdString();
        QString errore;
        const auto schema = SchemaFE::carica(CartellaSchemiFE(), false, errore);
        ASSERT_TRUE(schema) << errore.toStdString();
        EXPECT_EQ(schema->valida(xml), QStringList());
    }
}

// Issue 107 (kind): a transport date or hour typed wrong went into the e-invoice as no date or
// as midnight, a weight or a number of packages that did not read as none, without a word. The
// file is refused with the fields named; a date written the short way is a date.
TEST_F(DialogoStampaInstallazione, Issue107_ATypedDateOrNumberThatDoesNotReadStopsTheXml)
{
    opzioniFinestraFE().RadioGroup_Antpr = 2;  // no preview of the file made
    struct Caso {
        const char* data;
        const char* ora;
        const char* colli;
        const char* errori;  ///< the window's error list; empty: the file is made
        const char* xml;     ///< what the file then holds
    };
    const std::vector<Caso> casi = {
        {"31/02/2025", "1x", "3",
         "Dati Trasporto, Data Ritiro: \"31/02/2025\" non è una data\n"
         "Dati Trasporto, Ora del ritiro: \"1x\" non è un numero intero da 0 a 23",
         ""},
        {"16/04/2025", "8", "tre",
         "Dati Trasporto, N. Colli: \"tre\" non è un numero intero da 1 a 9999", ""},
        {"16/04/25", "8", "3", "", "<DataOraRitiro>2025-04-16T08:30:00"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.data);
        QString errori;
        CopioneModale copione({{u"FormDocXml"_s, [&](QWidget* w) {
                                    auto* spunta = w->findChild<QCheckBox*>(u"CheckBox_219"_s);
                                    if (!spunta->isChecked())
                                        spunta->click();
                                    auto scrivi = [w](const char* nome, const QString& t) {
                                        auto* e =
                                            w->findChild<QLineEdit*>(QString::fromLatin1(nome));
                                        ASSERT_NE(e, nullptr) << nome;
                                        e->setText(t);
                                    };
                                    scrivi("Ed_2199d", QString::fromUtf8(k.data));
                                    scrivi("Ed_2199o", QString::fromUtf8(k.ora));
                                    scrivi("Ed_2199m", u"30"_s);
                                    scrivi("Ed_2194", QString::fromUtf8(k.colli));
                                    scrivi("Ed_CodUf1", u"0000000"_s);
                                    w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
                                    errori =
                                        w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
                                    w->close();
                                }}});
        m_rec.clear();
        auto f = dialogo(1, 3, 1);
        control<QPushButton>(*f, "Button_Elct")->click();
        ASSERT_TRUE(copione.finito()) << messaggi().toStdString();
        EXPECT_EQ(errori, QString::fromUtf8(k.errori));
        const QStringList creati = m_rec.texts().filter(u"Creato il file "_s);
        if (!*k.xml) {
            EXPECT_TRUE(creati.isEmpty()) << messaggi().toStdString();
            continue;
        }
        ASSERT_EQ(creati.size(), 1) << messaggi().toStdString();
        const QByteArray xml = readBytes(creati.first().mid(15).section(u"\r\n"_s, 0, 0));
        EXPECT_TRUE(xml.contains(k.xml)) << xml.toStdString();
        EXPECT_TRUE(xml.contains("<NumeroColli>3</NumeroColli>")) << xml.toStdString();
    }
}

// Issue 106: "Crea XML" read the firm's e-invoice data ignoring a file that would not open or
// whose lines did not read, and wrote the invoice without its supplier or with a default in
// place of what the firm typed. That is said and no file is written; a file named in another
// case is found, and one that reads makes the invoice.
TEST_F(DialogoStampaInstallazione, Issue106_AFirmFileThatDoesNotReadIsSaidAndNoXmlIsWritten)
{
    opzioniFinestraFE().RadioGroup_Antpr = 2;  // no preview of the file made
    const QString parametri = base::CartellaODati(base::cartelle().CartellaParametri);
    const QString originale = platform::findExistingPath(
        base::UnisciPercorso(parametri, QString::fromUtf16(NomeFileDittaFE)));
    ASSERT_TRUE(QFileInfo::exists(originale));
    const QByteArray buoni = readBytes(originale);
    const QString altroCaso = QDir(parametri).filePath(u"DATIDITTAFE.DAT"_s);
    enum class Fonte { Cartella, RigaErrata, Manca, Buono };
    struct Caso {
        const char* nome;
        Fonte fonte;
        const char* errore;  ///< after the file's path; empty: the file is made
    };
    const std::vector<Caso> casi = {
        {"a folder in its place", Fonte::Cartella,
         ": i dati della ditta non sono stati letti, il file Xml non è stato creato"},
        {"a tax regime that is no number", Fonte::RigaErrata,
         " riga 8: il file Xml non è stato creato"},
        {"missing: the checks name the empty supplier", Fonte::Manca, ""},
        {"read whole", Fonte::Buono, ""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QFile::remove(originale);
        QDir(altroCaso).removeRecursively();
        QFile::remove(altroCaso);
        if (k.fonte == Fonte::Cartella) {
            ASSERT_TRUE(QDir().mkpath(altroCaso));
        } else if (k.fonte != Fonte::Manca) {
            QList<QByteArray> righe = buoni.split('\n');
            if (k.fonte == Fonte::RigaErrata)
                righe[7] = "xx\r";
            ASSERT_TRUE(platform::writeWholeFile(altroCaso, righe.join('\n')));
        }
        QString errori;
        CopioneModale copione({{u"FormDocXml"_s, [&](QWidget* w) {
                                    w->findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
                                    w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
                                    errori =
                                        w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
                                    w->close();
                                }}});
        m_rec.clear();
        auto f = dialogo(1, 3, 1);
        control<QPushButton>(*f, "Button_Elct")->click();
        ASSERT_TRUE(copione.finito()) << messaggi().toStdString();
        const QStringList creati = m_rec.texts().filter(u"Creato il file "_s);
        if (*k.errore) {
            const QString atteso = (k.fonte == Fonte::Cartella ? u"Nella lettura del file "_s
                                                               : u"Dati numerici errati -> "_s) +
                                   altroCaso + QString::fromUtf8(k.errore);
            EXPECT_EQ(errori, atteso);
            EXPECT_TRUE(m_rec.texts().contains(u"Errore: "_s + atteso)) << messaggi().toStdString();
            EXPECT_TRUE(creati.isEmpty()) << messaggi().toStdString();
            EXPECT_FALSE(m_rec.texts().join(u' ').contains(u"sono stati creati"_s) ||
                         m_rec.texts().join(u' ').contains(u"è stato creato in formato XML"_s))
                << messaggi().toStdString();
            continue;
        }
        if (k.fonte == Fonte::Manca) {
            EXPECT_TRUE(errori.startsWith(u"Manca la Partita IVA del cedente\n"_s))
                << errori.toStdString();
            EXPECT_FALSE(errori.contains(u"Nella lettura"_s)) << errori.toStdString();
            EXPECT_TRUE(creati.isEmpty()) << messaggi().toStdString();
            continue;
        }
        EXPECT_TRUE(errori.isEmpty()) << errori.toStdString();
        ASSERT_EQ(creati.size(), 1) << messaggi().toStdString();
        const QByteArray xml = readBytes(creati.first().mid(15).section(u"\r\n"_s, 0, 0));
        EXPECT_TRUE(xml.contains("<Denominazione>Ferramenta Rossi S.n.c.</Denominazione>"))
            << xml.toStdString();
        EXPECT_TRUE(xml.contains("<IdCodice>01234567890</IdCodice>")) << xml.toStdString();
        QString errore;
        const auto schema = SchemaFE::carica(CartellaSchemiFE(), false, errore);
        ASSERT_TRUE(schema) << errore.toStdString();
        EXPECT_EQ(schema->valida(xml), QStringList());
    }
}

// An hour or minute of the transport's pick-up or delivery that is no number, or
// out of the clock, is refused naming the value, and no file is written; a good one is the
// file's time.
TEST_F(DialogoStampaInstallazione, AnHourOrMinuteThatIsNoTimeStopsTheXml)
{
    opzioniFinestraFE().RadioGroup_Antpr = 2;  // no preview of the file made
    struct Caso {
        const char* campo;  ///< the field typed; the others keep 08:30
        const char* testo;
        const char* errore;  ///< empty: the file is made
    };
    const std::vector<Caso> casi = {
        {"Ed_2199o", "1x",
         "Dati Trasporto, Ora del ritiro: \"1x\" non è un numero intero da 0 a 23"},
        {"Ed_2199o", "25",
         "Dati Trasporto, Ora del ritiro: \"25\" non è un numero intero da 0 a 23"},
        {"Ed_2199m", "ab",
         "Dati Trasporto, Minuti del ritiro: \"ab\" non è un numero intero da 0 a 59"},
        {"Ed_2199m", "61",
         "Dati Trasporto, Minuti del ritiro: \"61\" non è un numero intero da 0 a 59"},
        {"Ed_21913o", "ab",
         "Dati Trasporto, Ora della consegna: \"ab\" non è un numero intero da 0 a 23"},
        {"Ed_21913o", "24",
         "Dati Trasporto, Ora della consegna: \"24\" non è un numero intero da 0 a 23"},
        {"Ed_21913m", "1x",
         "Dati Trasporto, Minuti della consegna: \"1x\" non è un numero intero da 0 a 59"},
        {"Ed_21913m", "60",
         "Dati Trasporto, Minuti della consegna: \"60\" non è un numero intero da 0 a 59"},
        {"Ed_21913m", "45", ""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.campo) + " " + k.testo);
        QString errori;
        CopioneModale copione({{u"FormDocXml"_s, [&](QWidget* w) {
                                    auto* spunta = w->findChild<QCheckBox*>(u"CheckBox_219"_s);
                                    if (!spunta->isChecked())
                                        spunta->click();
                                    auto scrivi = [w](const char* nome, const QString& t) {
                                        auto* e =
                                            w->findChild<QLineEdit*>(QString::fromLatin1(nome));
                                        ASSERT_NE(e, nullptr) << nome;
                                        e->setText(t);
                                    };
                                    scrivi("Ed_2199d", u"16/04/2025"_s);
                                    scrivi("Ed_21913d", u"17/04/2025"_s);
                                    for (const char* o : {"Ed_2199o", "Ed_21913o"})
                                        scrivi(o, u"8"_s);
                                    for (const char* m : {"Ed_2199m", "Ed_21913m"})
                                        scrivi(m, u"30"_s);
                                    scrivi(k.campo, QString::fromUtf8(k.testo));
                                    scrivi("Ed_CodUf1", u"0000000"_s);
                                    w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
                                    errori =
                                        w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
                                    w->close();
                                }}});
        m_rec.clear();
        auto f = dialogo(1, 3, 1);
        control<QPushButton>(*f, "Button_Elct")->click();
        ASSERT_TRUE(copione.finito()) << messaggi().toStdString();
        EXPECT_EQ(errori, QString::fromUtf8(k.errore));
        const QStringList creati = m_rec.texts().filter(u"Creato il file "_s);
        if (*k.errore) {
            EXPECT_TRUE(creati.isEmpty()) << messaggi().toStdString();
            continue;
        }
        ASSERT_EQ(creati.size(), 1) << messaggi().toStdString();
        const QByteArray xml = readBytes(creati.first().mid(15).section(u"\r\n"_s, 0, 0));
        EXPECT_TRUE(xml.contains("<DataOraRitiro>2025-04-16T08:30:00")) << xml.toStdString();
        EXPECT_TRUE(xml.contains("<DataOraConsegna>2025-04-17T08:45:00")) << xml.toStdString();
        QString errore;
        const auto schema = SchemaFE::carica(CartellaSchemiFE(), false, errore);
        ASSERT_TRUE(schema) << errore.toStdString();
        EXPECT_EQ(schema->valida(xml), QStringList());
    }
}

// Issue 87: a posting row's code stayed as typed ("+2") on page "Prima Nota" and reached the
// cash book without a matching code.
TEST_F(DialogoStampaInstallazione, Issue87_APostingRowsCodeIsNormalisedOnLeavingItAndBeforePosting)
{
    auto f = dialogo(1, 1, 1);
    for (const char* c : {"CheckBox1_Mag", "CheckBox2_Eco", "CheckBox4_Sca"})
        control<QCheckBox>(*f, c)->setChecked(false);
    control<QCheckBox>(*f, "CheckBox5_Pno")->setChecked(true);
    mostraPagina(*f, u"TabSheet4"_s);
    control<QCheckBox>(*f, "CheckBox12")->setChecked(true);
    control<QCheckBox>(*f, "CheckBoxA")->setChecked(false);
    control<QCheckBox>(*f, "CheckBoxB")->setChecked(false);
    control<QCheckBox>(*f, "CheckBoxC")->setChecked(true);
    auto* conto = control<QComboBox>(*f, "ComboBoxC");
    conto->setCurrentIndex(conto->findText(u"01"_s, Qt::MatchStartsWith));
    auto* codice = control<QLineEdit>(*f, "EditC");
    codice->clear();
    QTest::keyClicks(codice, u"+2"_s);
    QTest::keyClick(codice, Qt::Key_Return);
    EXPECT_EQ(codice->text(), u"E0002"_s);
    EXPECT_EQ(control<QLabel>(*f, "LabelC")->text(), u"Incasso fatture clienti"_s);

    // A code the field never left reaches the run as typed: the posting normalises it.
    codice->setText(u"+2"_s);
    control<QPushButton>(*f, "BitBtn6_ScarDoc")->click();
    const base::StatoDate& d = base::statoDate();
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(base::CartellaODati(base::cartelle().CartellaPrimaNota) +
                                            u"M"_s + base::DueCifre(d.MeseLavoro) + u"00001."_s +
                                            base::DueCifre(d.AnnoLavoro % 100),
                                        righe));
    // A movement: date key, amount and annotation lines, then code and number.
    const QStringList totale = righe.filter(u"(Tot)"_s);
    ASSERT_EQ(totale.size(), 1) << messaggi().toStdString();
    EXPECT_EQ(righe.value(righe.indexOf(totale.first()) + 1).section(u'|', 0, 0), u"E0002"_s);
}

// Issue 87: exports and "Crea XML" took every document of the range, also those a user limited
// to his own documents may not see; printing already skipped them.
TEST_F(DialogoStampaInstallazione, Issue87_ExportsAndCreaXmlSkipTheDocumentsTheUserMayNotSee)
{
    // Invoices 1 and 3 are the user's, 2 somebody else's.
    docstore::StatoDocumenti& s = docstore::stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = base::statoDate().AnnoLavoro;
    (void)docstore::ImpostaSerieDoc(1, 0);
    for (int n = 1; n <= 3; ++n) {
        s.LetNumDoc = n;
        ASSERT_TRUE(docstore::LeggiDocumento());
        s.Testata.REC.NumUtenteIns5 = std::uint8_t(n == 2 ? 3 : 2);
        ASSERT_TRUE(docstore::SalvaTestataDoc());
    }
    shell::statoUtenti().ControlloAccessiOk = true;
    shell::statoUtenti().AccessiUtente[2] = QString(78, u'L');
    shell::statoUtenti().AccessiParziali[2] = u"DOC"_s;
    shell::statoAccessi().UtenteCorrente = u"ROSSI"_s;
    shell::statoAccessi().NumeroUtenteCorrente = 2;

    const auto piuDocumenti = [](QWidget& f) {
        control<QRadioButton>(f, "RadioButton4")->setChecked(true);
        control<QSpinBox>(f, "NumberBox1")->setValue(1);
        control<QSpinBox>(f, "NumberBox2")->setValue(3);
    };
    {
        auto f = dialogo(1, 0, 0);
        piuDocumenti(*f);
        for (QRadioButton* r : f->findChildren<QRadioButton*>())
            if (r->text() == u"csv"_s)
                r->setChecked(true);
        control<QPushButton>(*f, "Button_Exp")->click();
    }
    EXPECT_EQ(m_rec.texts().filter(u"sono stati esportati"_s).value(0).section(u'\n', 0, 0),
              u"I documenti \"1 - 3\" sono stati esportati"_s)
        << messaggi().toStdString();
    const QStringList csv = QDir(base::CartellaODati(base::CartellaFileCsv()))
                                .entryList({u"*.csv"_s}, QDir::Files, QDir::Name);
    EXPECT_EQ(csv.size(), 2) << csv.join(u' ').toStdString();

    int finestre = 0;
    {
        auto f = dialogo(1, 3, 0);
        piuDocumenti(*f);
        const OpzioniStampaDocumenti o = f->LeggiOpzioniStampa();
        CopioneModale copione(
            std::vector<CopioneModale::Passo>(3, {u"FormDocXml"_s, [&](QWidget* w) {
                                                      ++finestre;
                                                      w->close();
                                                  }}));
        lavoriStampa().creaXml(o, IntervalloDocumenti(o));
    }
    EXPECT_EQ(finestre, 2);
}

// Issue 92: the stored FILCONAD setting for delivery notes reaches the printing dialog of the
// delivery notes.
TEST_F(DialogoStampaInstallazione, Issue92_TheFilconadSettingForDeliveryNotesIsTheStoredOne)
{
    for (const bool suDdt : {false, true}) {
        SCOPED_TRACE(suDdt);
        ParametriPaginaFilconad p = CaricaParametriFilconad();
        p.FilconadSuDdtOk = suDdt;
        ASSERT_TRUE(SalvaParametriFilconad(p).ok);
        auto f = dialogo(2, 1, 1);
        EXPECT_EQ(control<QPushButton>(*f, "Button_Fil1")->isVisibleTo(f.get()), suDdt);
    }
}

namespace {

/// The customers of the walk data get the fields "Codice ABI" and "Codice CAB"; the first
/// customer's bank is 03069 09400, the others have none.
void bancaClienti()
{
    QString nome = u"CLIENTI"_s;
    std::int32_t arita = 0;
    std::int32_t tipo = 0;
    std::int32_t numero = 0;
    archive::TINF_CAMPI campi{};
    ASSERT_TRUE(archive::LeggiStrutturaArchivio(nome, arita, tipo, campi, numero));
    const int inizio = campi[std::size_t(arita)].InizioCampo + campi[std::size_t(arita)].LunghCampo;
    for (int i = 1; i <= 2; ++i) {
        archive::INF_CAMPI& c = campi[std::size_t(arita + i)];
        c.NomeCampo = i == 1 ? u"Codice ABI"_s : u"Codice CAB"_s;
        c.InizioCampo = inizio + (i - 1) * 5;
        c.LunghCampo = 5;
    }
    ASSERT_TRUE(archive::ScriviStrutturaArchivio(nome, arita + 2, tipo, campi, numero));
    const QString file = platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, u"CLIENTI.A1R"_s));
    archive::RecordFile letti = archive::parseRecordFile(int(tipo), testsupport::readBytes(file));
    ASSERT_TRUE(letti.status.ok);
    for (archive::ArchiveRecord& r : letti.records) {
        r.text = r.text.leftJustified(inizio - 1, ' ', true);
        if (r.number == 1)
            r.text += "0306909400";
    }
    ASSERT_TRUE(
        platform::writeWholeFile(file, archive::formatRecordFile(int(tipo), letti.records)));
    base::serviziAvvio().loadArchives(true);
}

}  // namespace

// Issue 92: with the customers' data in the due dates the annotation lacked the customer's
// bank, " - ABI " and " CAB " with the fields of the record.
TEST_F(DialogoStampaInstallazione, Issue92_TheDueDatesAnnotationCarriesTheCustomersBank)
{
    bancaClienti();
    base::impostazioni().OpzioneSys105 = true;
    for (const int n : {1, 2}) {
        auto f = dialogo(1, 1, n);
        for (const char* c : {"CheckBox1_Mag", "CheckBox2_Eco", "CheckBox5_Pno"})
            control<QCheckBox>(*f, c)->setChecked(false);
        control<QCheckBox>(*f, "CheckBox4_Sca")->setChecked(true);
        control<QPushButton>(*f, "BitBtn6_ScarDoc")->click();
    }
    const QString registro = platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaScadenze, u"GSCA0001.DAT"_s));
    const QByteArray scadenze = testsupport::readBytes(registro);
    EXPECT_TRUE(scadenze.contains("P.IVA 09876543210 C.F. 09876543210 - ABI 03069 CAB 09400"))
        << scadenze.toStdString() << messaggi().toStdString();
    // Verdi's record has no bank: nothing of it.
    EXPECT_TRUE(scadenze.contains("P.IVA 01122334455 C.F. 01122334455"));
    EXPECT_FALSE(scadenze.contains("01122334455 C.F. 01122334455 - ABI"));
}

// Issue 92: "Crea anche il PDF" (ticked for an invoice never printed) made its PDF after
// "Stampa" and "-> PDF" only; "Contabilizza", "Magazzino", the posting after a PEC sending and
// a "Stampa" whose printer dialog was cancelled left it out.
TEST_F(DialogoStampaInstallazione, Issue92_ThePdfTooFollowsPostingStockPecAndACancelledPrint)
{
    shell::statoProgramma().ComandiRiservatiOk = true;
    base::impostazioni().OpzioneSys171 = true;  // PEC sending
    base::impostazioni().OpzioneSys192 = true;  // marked as loaded on the portal
    ParametriDocumento p = leggiParametri(0);
    p.numero[483] = 1;  // post after PEC sending
    ASSERT_TRUE(SalvaParametriDocumento(docstore::NomeFileSysDoc(1, 0), p));
    sceltaStampanteDocumenti() = [](QPrinter&) { return false; };
    const QString cartella = base::CartellaDocPdf(base::CartellaScambioEspansa());
    struct Caso {
        const char* comando;
        int documento;
    };
    for (const Caso k : {Caso{"BitBtn6_ScarDoc", 1}, Caso{"Button_SoloMag", 2},
                         Caso{"BitBtn1_St", 3}, Caso{"Button_pec", 1}}) {
        SCOPED_TRACE(k.comando);
        QDir(cartella).removeRecursively();
        auto f = dialogo(1, 1, k.documento);
        ASSERT_TRUE(control<QCheckBox>(*f, "CheckBox14")->isChecked());
        for (const char* c : {"CheckBox2_Eco", "CheckBox4_Sca", "CheckBox5_Pno"})
            control<QCheckBox>(*f, c)->setChecked(false);
        control<QCheckBox>(*f, "CheckBox1_Mag")->setChecked(true);
        auto* comando = control<QPushButton>(*f, k.comando);
        ASSERT_TRUE(comando->isVisibleTo(f.get()) && comando->isEnabled());
        comando->click();
        EXPECT_EQ(QDir(cartella).entryList({u"*.pdf"_s}, QDir::Files).size(), 1)
            << messaggi().toStdString();
    }
}

// Issue 92: "Crea Filconad" wrote the file straight away; it goes through the document's
// preview (shown, but for mode 9) with the grouping box off, then the PDF-too step follows, and
// the commands are named by the layout type's file word.
TEST_F(DialogoStampaInstallazione, Issue92_TheFilconadCommandGoesThroughThePreview)
{
    ParametriPaginaFilconad par = CaricaParametriFilconad();
    par.CodiceFornitoreGdo = u"12345"_s;
    ASSERT_TRUE(SalvaParametriFilconad(par).ok);
    const QString pdf = base::CartellaDocPdf(base::CartellaScambioEspansa());
    struct Caso {
        int modo;
        const char* comando;
        bool finestra;
    };
    for (const Caso k : {Caso{1, "Button_Fil1", true}, Caso{9, "Button_Fil2", false}}) {
        SCOPED_TRACE(k.comando);
        QDir(pdf).removeRecursively();
        auto f = dialogoConPagine(1, k.modo, 1);
        EXPECT_EQ(control<QPushButton>(*f, "Button_Fil1")->text(), u"Crea Filconad"_s);
        EXPECT_EQ(control<QPushButton>(*f, "Button_Fil2")->text(), u"Filconad"_s);
        EXPECT_EQ(control<QPushButton>(*f, "Button_Fil1")->toolTip(),
                  u"Consente di creare il Filconad del documento attivo nell’apposita cartella"_s);
        auto* raggruppa = control<QCheckBox>(*f, "CheckBox_RaggrArtAtt");
        raggruppa->setChecked(k.modo == 1);
        bool raggruppataNellAnteprima = true;
        int finestre = 0;
        CopioneModale copione({{u"FormAntpSt"_s, [&](QWidget* w) {
                                    ++finestre;
                                    raggruppataNellAnteprima = raggruppa->isChecked();
                                    w->close();
                                }}});
        m_rec.answers = {base::RispostaSi};  // "Confermi esportazione su Filconad ..."
        auto* comando = control<QPushButton>(*f, k.comando);
        ASSERT_TRUE(comando->isVisibleTo(f.get()));
        comando->click();
        EXPECT_EQ(finestre, k.finestra ? 1 : 0);
        if (k.finestra) {
            EXPECT_FALSE(raggruppataNellAnteprima);
        }
        EXPECT_EQ(raggruppa->isChecked(), k.modo == 1);
        EXPECT_TRUE(QFileInfo::exists(f->findChild<PaginaFilconad*>()->fileFilconad()))
            << messaggi().toStdString();
        // Invoice 1 was never printed: "Crea anche il PDF" is ticked in mode 1 only.
        EXPECT_EQ(QDir(pdf).entryList({u"*.pdf"_s}, QDir::Files).size(), k.modo == 1 ? 1 : 0);
    }
}

// Issue 108: the FILCONAD page's "Crea Filconad" showed beside the dialog's "Filconad" in the
// FILCONAD modes; it shows where the dialog's command does not, and a run hides it until the
// next refresh of the page "Documento".
TEST_F(DialogoStampaInstallazione, Issue108_TheFilconadPagesCreateCommandShowsWhereFilconadDoesNot)
{
    ParametriPaginaFilconad par = CaricaParametriFilconad();
    par.CodiceFornitoreGdo = u"12345"_s;
    ASSERT_TRUE(SalvaParametriFilconad(par).ok);
    for (const int modo : {1, 2, 9}) {
        SCOPED_TRACE(modo);
        auto f = dialogoConPagine(1, modo, 1);
        const bool fil2 = modo != 1;
        EXPECT_EQ(control<QPushButton>(*f, "Button_Fil2")->isVisibleTo(f.get()), fil2);
        auto* fil3 = control<QPushButton>(*f, "Button_Fil3");
        EXPECT_EQ(!fil3->isHidden(), !fil2);
        if (fil2)
            continue;
        // A run through the page's own command hides it; choosing the document again shows it.
        CopioneModale copione({{u"FormAntpSt"_s, [](QWidget* w) { w->close(); }}});
        m_rec.answers = {base::RispostaSi};  // "Confermi esportazione su Filconad ..."
        fil3->click();
        EXPECT_TRUE(fil3->isHidden()) << messaggi().toStdString();
        control<QRadioButton>(*f, "RadioButton4")->setChecked(true);
        control<QRadioButton>(*f, "RadioButton3")->setChecked(true);
        EXPECT_FALSE(fil3->isHidden());
    }
}

// Issue 108: in the export mode the format choice and its two boxes stayed where the printing
// options go, below the series; they take the place of the update boxes, which exporting hides.
TEST_F(DialogoStampaInstallazione, Issue108_InTheExportModeTheFormatTakesThePlaceOfTheUpdateBoxes)
{
    auto f = dialogo(1, 0, 1);
    f->resize(1000, 600);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QWidget* pagina = control<QWidget>(*f, "TabSheet1");
    auto* edi = control<QWidget>(*f, "RadioGroup_EDI");
    auto* numero = control<QWidget>(*f, "RadioButton3");
    ASSERT_TRUE(edi->isVisible());
    const QRect r(edi->mapTo(pagina, QPoint()), edi->size());
    // The left column, below the document's choice, where "Aggiornare:" stands in print mode.
    EXPECT_LT(r.left(), pagina->width() / 3) << r.left() << " " << pagina->width();
    EXPECT_GT(r.top(), numero->mapTo(pagina, QPoint()).y());
    for (const char* k : {"RadioGroup_EDI_4", "RadioGroup_EDI_3"}) {
        SCOPED_TRACE(k);
        control<QRadioButton>(*f, k)->setChecked(true);
        QWidget* casella =
            control<QWidget>(*f, k == std::string("RadioGroup_EDI_4") ? "CheckBox6" : "CheckBox8");
        ASSERT_TRUE(casella->isVisible());
        const QPoint p = casella->mapTo(pagina, QPoint());
        EXPECT_EQ(p.x(), r.left());
        EXPECT_GT(p.y(), r.bottom());
    }
}

// Issue 108: opening "Esporta Fatture" left "SysFatA.Old" and a ".Sv" copy beside the type's
// print settings: a dialog that only opens, and closes, writes no file.
TEST_F(DialogoStampaInstallazione, Issue108_TheExportDialogOpenedAndClosedWritesNoFile)
{
    auto istantanea = [this] {
        std::map<QString, QByteArray> file;
        QDirIterator it(m_base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString n = it.next();
            file[n] = readBytes(n);
        }
        return file;
    };
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        const auto prima = istantanea();
        // The menu's "Esporta Fatture".
        CopioneModale copione({{u"FormFattSt"_s, [](QWidget* w) {
                                    w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
                                }}});
        shell::serviziPrincipale().ApriStampaDocumento(1, 0);
        ASSERT_TRUE(copione.finito()) << messaggi().toStdString();
        const auto dopo = istantanea();
        QStringList nuovi;
        for (const auto& [n, b] : dopo) {
            const auto i = prima.find(n);
            // The window's place and the program's log are the program's own notes.
            if ((i == prima.end() || i->second != b) && !n.endsWith(u".pos"_s) &&
                !n.endsWith(u"L_Avvio.txt"_s) && !n.endsWith(u".lck"_s))
                nuovi << n.mid(m_base.size());
        }
        EXPECT_TRUE(nuovi.isEmpty()) << nuovi.join(u" "_s).toStdString();
    }
}

// Issue 108: the run report of an export read "1 -2 -3", each hyphen stuck to its number like a
// minus sign.
TEST_F(DialogoStampaInstallazione, Issue108_TheExportReportSetsTheHyphensBetweenBlanks)
{
    auto f = dialogo(1, 0, 0);
    control<QRadioButton>(*f, "RadioButton4")->setChecked(true);
    control<QSpinBox>(*f, "NumberBox1")->setValue(1);
    control<QSpinBox>(*f, "NumberBox2")->setValue(3);
    control<QRadioButton>(*f, "RadioGroup_EDI_0")->setChecked(true);  // "Tarvo"
    m_rec.clear();
    control<QPushButton>(*f, "Button_Exp")->click();
    EXPECT_EQ(m_rec.texts().filter(u"esportat"_s),
              QStringList{u"I documenti \"1 - 2 - 3\" sono stati esportati"_s})
        << messaggi().toStdString();
}

// Issue 88: "Sfoglia ..." asked for a module's parameters file through a bare file dialog,
// past the program's chooser, and always started in the parameters folder.
TEST_F(DialogoStampaInstallazione, Issue88_SfogliaChoosesTheModulesFileThroughTheProgramsChooser)
{
    const QString altra = m_base + u"/Moduli/"_s;
    ASSERT_TRUE(QDir().mkpath(altra));
    testsupport::writeBytes(altra + u"Modulo Mio.pdp"_s, "");
    std::vector<report::RichiestaFile> richieste;
    QString risposta;
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        richieste.push_back(r);
        return risposta;
    };
    // A dialog of Qt's own would wait for the user: close it, so the test fails rather than hangs.
    const CopioneModale guardia({{u"nessuna"_s, {}}});
    auto f = dialogo(1, 1, 1);
    control<QCheckBox>(*f, "CheckBox11")->setChecked(false);
    control<QRadioButton>(*f, "RadioButton_4")->click();
    auto* nome = control<QLineEdit>(*f, "Edit_4");
    const QString prima = nome->text();
    struct Caso {
        QString scelta;
        QString cartella;  // where the chooser starts
        QString nome;      // the module's name afterwards
    };
    const QString parametri = base::CartellaODati(base::cartelle().CartellaParametri);
    for (const Caso& k : {Caso{QString(), parametri, prima},
                          Caso{altra + u"Modulo Mio.pdp"_s, parametri, u"Modulo Mio.Pdp"_s},
                          Caso{QString(), altra, u"Modulo Mio.Pdp"_s}}) {
        SCOPED_TRACE(k.scelta.toStdString());
        richieste.clear();
        risposta = k.scelta;
        control<QPushButton>(*f, "Button1")->click();
        ASSERT_EQ(richieste.size(), 1U);
        EXPECT_EQ(richieste[0].titolo, u"Parametri per la stampa su modulo prestampato 4"_s);
        EXPECT_EQ(QDir(richieste[0].cartella).absolutePath(), QDir(k.cartella).absolutePath());
        EXPECT_EQ(richieste[0].filtro, u"File Parametri |*.Pdp;*.pdp"_s);
        EXPECT_FALSE(richieste[0].salva);
        EXPECT_EQ(nome->text(), k.nome);
    }
}

// Issue 92: after the plain "Sfoglia ..." dialog the module's label showed the chosen layout's
// title; it stays without one until the module's name changes again.
TEST_F(DialogoStampaInstallazione, Issue92_APlainSfogliaLeavesTheModulesLabelWithoutTitle)
{
    const QString parametri = base::CartellaODati(base::cartelle().CartellaParametri);
    ASSERT_FALSE(
        ReadLayoutTitle(platform::findExistingPath(parametri + u"Ordine Def.Pdp"_s)).isEmpty());
    QString risposta;
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile&) { return risposta; };
    const CopioneModale guardia({{u"nessuna"_s, {}}});
    auto f = dialogo(1, 1, 1);
    mostraPagina(*f, u"TabSheet2"_s);
    control<QCheckBox>(*f, "CheckBox11")->setChecked(false);
    control<QRadioButton>(*f, "RadioButton_4")->click();
    auto* nome = control<QLineEdit>(*f, "Edit_4");
    auto* etichetta = control<QLabel>(*f, "Label_4");
    const QString prima = nome->text();
    const QString titoloPrima = etichetta->text();
    struct Caso {
        QString scelta;
        QString nome;
        QString titolo;
    };
    // The same name changes nothing; another one (named in another case) leaves no title.
    for (const Caso& k : {Caso{parametri + prima + u".Pdp"_s, prima, titoloPrima},
                          Caso{parametri + u"ordine def.pdp"_s, u"ordine def.Pdp"_s, QString()},
                          Caso{QString(), u"ordine def.Pdp"_s, QString()}}) {
        SCOPED_TRACE(k.scelta.toStdString());
        risposta = k.scelta;
        control<QPushButton>(*f, "Button1")->click();
        EXPECT_EQ(nome->text(), k.nome);
        EXPECT_EQ(etichetta->text(), k.titolo);
    }
    EXPECT_EQ(etichetta->toolTip(), u"ordine def.Pdp"_s);
}

// Issue 109: the plain "Sfoglia ..." put the module's name without its extension; it gives the
// file's base name with "Pdp", which prints the same module, and the same module chosen again
// with its extension is no change.
TEST_F(DialogoStampaInstallazione, Issue109_SfogliaGivesTheBaseNameWithThePdpExtension)
{
    const QString parametri = base::CartellaODati(base::cartelle().CartellaParametri);
    QString risposta;
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile&) { return risposta; };
    const CopioneModale guardia({{u"nessuna"_s, {}}});
    auto f = dialogo(1, 1, 1);
    mostraPagina(*f, u"TabSheet2"_s);
    control<QCheckBox>(*f, "CheckBox11")->setChecked(false);
    control<QRadioButton>(*f, "RadioButton_4")->click();
    auto* nome = control<QLineEdit>(*f, "Edit_4");
    auto* etichetta = control<QLabel>(*f, "Label_4");
    nome->setText(u"Ordine Def"_s);
    const QString titolo = etichetta->text();
    ASSERT_FALSE(titolo.isEmpty());
    risposta = parametri + u"ORDINE DEF.PDP"_s;
    control<QPushButton>(*f, "Button1")->click();
    EXPECT_EQ(nome->text(), u"ORDINE DEF.Pdp"_s);
    risposta = parametri + u"ordine def.pdp"_s;
    nome->setText(u"ordine def"_s);
    const QString titolo2 = etichetta->text();
    control<QPushButton>(*f, "Button1")->click();
    EXPECT_EQ(nome->text(), u"ordine def"_s) << "the same module: no change";
    EXPECT_EQ(etichetta->text(), titolo2);
    EXPECT_EQ(f->LeggiOpzioniStampa().nomiModuli[3], u"ordine def"_s);
}

// Issue 92: a single click in a module's box left the module selected before.
TEST_F(DialogoStampaInstallazione, Issue92_AClickInAModulesBoxOrLabelSelectsThatModule)
{
    auto f = dialogo(1, 1, 1);
    mostraPagina(*f, u"TabSheet2"_s);
    control<QCheckBox>(*f, "CheckBox_St3")->setChecked(true);
    for (const char* k : {"Edit_2", "Label_5", "Edit_4"}) {
        SCOPED_TRACE(k);
        QWidget* w = control<QWidget>(*f, k);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
        const std::string radio = "RadioButton_" + std::string(k).substr(std::strlen(k) - 1);
        EXPECT_TRUE(control<QRadioButton>(*f, radio.c_str())->isChecked());
        EXPECT_FALSE(control<QCheckBox>(*f, "CheckBox_St3")->isChecked())
            << "selecting a module clears the print-also boxes";
        control<QCheckBox>(*f, "CheckBox_St3")->setChecked(true);
    }
}

// Issue 100: Tab into a module's box selected that module and cleared the print-also ticks;
// only a click on a module's button, box or label selects it.
TEST_F(DialogoStampaInstallazione, Issue100_TabThroughTheModuleBoxesKeepsTheSelectionAndTicks)
{
    auto f = dialogo(1, 1, 1);
    mostraPagina(*f, u"TabSheet2"_s);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    auto* st3 = control<QCheckBox>(*f, "CheckBox_St3");
    auto* edit4 = control<QLineEdit>(*f, "Edit_4");
    const auto daModulo2 = [&] {
        QWidget* edit2 = control<QWidget>(*f, "Edit_2");
        QTest::mouseClick(edit2, Qt::LeftButton, {}, QPoint(5, edit2->height() / 2));
        ASSERT_TRUE(control<QRadioButton>(*f, "RadioButton_2")->isChecked());
        st3->setChecked(true);
    };
    daModulo2();
    ASSERT_EQ(QApplication::focusWidget(), control<QWidget>(*f, "Edit_2"));
    for (int i = 0; i < 30 && QApplication::focusWidget() != edit4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), edit4);
    EXPECT_TRUE(edit4->hasSelectedText()) << "Tab selects the box's text";
    EXPECT_TRUE(control<QRadioButton>(*f, "RadioButton_2")->isChecked());
    EXPECT_TRUE(st3->isChecked());

    for (const char* k : {"Edit_4", "Label_4", "RadioButton_4"}) {
        SCOPED_TRACE(k);
        daModulo2();
        QWidget* w = control<QWidget>(*f, k);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
        EXPECT_TRUE(control<QRadioButton>(*f, "RadioButton_4")->isChecked());
        EXPECT_FALSE(st3->isChecked());
    }
}

// Issue 106: a click on the module already chosen (its button, box or label) acted as a new
// choice and cleared every "stampa anche" tick; only a change of module does.
TEST_F(DialogoStampaInstallazione, Issue106_AClickOnTheModuleAlreadyChosenKeepsThePrintAlsoTicks)
{
    auto f = dialogo(1, 1, 1);
    mostraPagina(*f, u"TabSheet2"_s);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    auto* st6 = control<QCheckBox>(*f, "CheckBox_St6");
    auto* radio4 = control<QRadioButton>(*f, "RadioButton_4");
    QTest::mouseClick(radio4, Qt::LeftButton, {}, QPoint(5, radio4->height() / 2));
    ASSERT_TRUE(radio4->isChecked());
    for (const char* k : {"RadioButton_4", "Label_4", "Edit_4"}) {
        SCOPED_TRACE(k);
        st6->setChecked(true);
        QWidget* w = control<QWidget>(*f, k);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
        EXPECT_TRUE(radio4->isChecked());
        EXPECT_TRUE(st6->isChecked());
    }
    // What is printed as well reaches the job: module 4 and module 6 beside it.
    EXPECT_EQ(f->LeggiOpzioniStampa().modulo, 4);
    EXPECT_EQ(f->LeggiOpzioniStampa().mascheraStampaAnche, 1);
    // Another module is a new choice.
    auto* radio2 = control<QRadioButton>(*f, "RadioButton_2");
    QTest::mouseClick(radio2, Qt::LeftButton, {}, QPoint(5, radio2->height() / 2));
    EXPECT_TRUE(radio2->isChecked());
    EXPECT_FALSE(st6->isChecked());
}

// Issue 106: a click on the series already chosen reloaded the series and put back the last
// document, the copies and the update boxes over what the user had set.
TEST_F(DialogoStampaInstallazione, Issue106_AClickOnTheSeriesAlreadyChosenKeepsWhatWasTyped)
{
    secondaSerie();
    auto f = dialogo(1, 1, 0);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    auto* serieA = control<QRadioButton>(*f, "RadioGroup1_0");
    auto* serieB = control<QRadioButton>(*f, "RadioGroup1_1");
    ASSERT_TRUE(serieA->isChecked());
    auto* numero = control<QSpinBox>(*f, "NumberBox4");
    auto* copie = control<QSpinBox>(*f, "NumberBox3");
    auto* magazzino = control<QCheckBox>(*f, "CheckBox1_Mag");
    ASSERT_EQ(numero->value(), 3);  // the last invoice of the sample
    numero->setValue(1);
    copie->setValue(5);
    control<QCheckBox>(*f, "CheckBox13")->setChecked(true);
    magazzino->setChecked(false);
    QTest::mouseClick(serieA, Qt::LeftButton, {}, QPoint(5, serieA->height() / 2));
    EXPECT_TRUE(serieA->isChecked());
    EXPECT_EQ(numero->value(), 1);
    EXPECT_EQ(copie->value(), 5);
    EXPECT_FALSE(magazzino->isChecked());
    EXPECT_EQ(f->LeggiOpzioniStampa().numero, 1);
    // The other series is a change: its last document and its own settings.
    QTest::mouseClick(serieB, Qt::LeftButton, {}, QPoint(5, serieB->height() / 2));
    EXPECT_TRUE(serieB->isChecked());
    EXPECT_EQ(copie->value(), 3);
    EXPECT_EQ(f->LeggiOpzioniStampa().serie, 1);
}

// Issue 100: the selected module's box was a fixed pale yellow; it takes the desktop theme's
// selection colours, the other boxes the theme's own and the selected label red.
TEST_F(DialogoStampaInstallazione, Issue100_TheSelectedModulesBoxTakesTheThemesSelectionColours)
{
    struct RipristinaTema {
        QPalette tema = QApplication::palette();
        ~RipristinaTema() { QApplication::setPalette(tema); }
    } ripristino;
    struct Caso {
        QColor evidenza;
        QColor testo;
    };
    for (const Caso& k : {Caso{QColor(0x1E, 0x6B, 0xB8), QColor(Qt::white)},
                          Caso{QColor(0x2E, 0x8B, 0x57), QColor(0xFF, 0xFF, 0xE0)}}) {
        SCOPED_TRACE(k.evidenza.name().toStdString());
        QPalette tema = ripristino.tema;
        tema.setColor(QPalette::Highlight, k.evidenza);
        tema.setColor(QPalette::HighlightedText, k.testo);
        QApplication::setPalette(tema);
        auto f = dialogo(1, 1, 1);
        mostraPagina(*f, u"TabSheet2"_s);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        control<QRadioButton>(*f, "RadioButton_4")->click();
        auto* scelto = control<QLineEdit>(*f, "Edit_4");
        EXPECT_EQ(scelto->palette().color(QPalette::Base), k.evidenza);
        EXPECT_EQ(scelto->palette().color(QPalette::Text), k.testo);
        // Drawn so: the box's empty right end.
        const QImage immagine = scelto->grab().toImage();
        EXPECT_EQ(immagine.pixelColor(immagine.width() - 6, immagine.height() / 2), k.evidenza);
        auto* altro = control<QLineEdit>(*f, "Edit_3");
        EXPECT_EQ(altro->palette().color(QPalette::Base), tema.color(QPalette::Base));
        EXPECT_EQ(altro->palette().color(QPalette::Text), tema.color(QPalette::Text));
        auto* etichetta = control<QLabel>(*f, "Label_4");
        etichetta->ensurePolished();
        EXPECT_EQ(etichetta->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
}

// Issue 109: the export format was kept on the line of the type's number less one, so the
// invoices' choice went to line 515 where the settings file keeps the estimates' one.
TEST_F(DialogoStampaInstallazione, Issue109_TheExportFormatIsKeptOnTheLineOfItsTypesTableIndex)
{
    struct Caso {
        int tipo;
        int riga;  // 515 + IndiceTipoDoc
    };
    for (const Caso& k : {Caso{1, 517}, Caso{2, 516}, Caso{3, 521}}) {
        SCOPED_TRACE(k.tipo);
        ASSERT_TRUE(base::updateUltima([&](base::Ultima& u) {
            for (int r = 515; r <= 521; ++r)
                u.numeroRiga[std::size_t(r)] = r == k.riga ? 3 : 1;
        }));
        base::ImpostaDefaultUltima();
        base::LeggiUltima();
        {
            auto f = dialogoConPagine(k.tipo, 0, 1);
            EXPECT_TRUE(control<QRadioButton>(*f, "RadioGroup_EDI_3")->isChecked());
            control<QRadioButton>(*f, "RadioGroup_EDI_4")->click();
            RegistraValoriStampa(*f);
        }
        base::ImpostaDefaultUltima();
        base::LeggiUltima();
        for (int r = 515; r <= 521; ++r)
            EXPECT_EQ(base::ultima().numeroRiga[std::size_t(r)], r == k.riga ? 4 : 1) << r;
    }
}

// Issue 109: the FILCONAD page was filled in every mode, so a wrong stored layout type was
// reported at each opening of the export and e-invoice dialogs too.
TEST_F(DialogoStampaInstallazione, Issue109_AWrongFilconadLayoutTypeIsReportedOnlyWithItsCommands)
{
    ParametriPaginaFilconad par = CaricaParametriFilconad();
    par.TipoTracciatoFilconad = 50;
    ASSERT_TRUE(SalvaParametriFilconad(par).ok);
    const QString errore =
        u"Errore: Attenzione Tipo Tracciato Record Filconad non definito (Tipo = 50)"_s;
    struct Caso {
        int tipo;
        int modo;
        bool comando;  // a FILCONAD command shows
    };
    for (const Caso& k : {Caso{1, 0, false}, Caso{1, 3, false}, Caso{2, 1, false}, Caso{1, 1, true},
                          Caso{1, 2, true}}) {
        SCOPED_TRACE(testing::Message() << k.tipo << "/" << k.modo);
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error is not repeated at once
        auto f = dialogoConPagine(k.tipo, k.modo, 1);
        EXPECT_EQ(f->filconadVisibile(), k.comando);
        EXPECT_EQ(m_rec.texts().count(errore), k.comando ? 1 : 0) << messaggi().toStdString();
    }
}

// Issue 109: "+/-" was greyed with the update boxes until "Consenti Modifica" was ticked; it
// switches the boxes by itself, and the tick unlocks only the single boxes.
TEST_F(DialogoStampaInstallazione, Issue109_PlusMinusSwitchesTheUpdatesWithoutConsentiModifica)
{
    auto f = dialogo(1, 1, 3);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    auto* consenti = control<QCheckBox>(*f, "CheckBox13");
    auto* piuMeno = control<QPushButton>(*f, "Button4");
    auto* magazzino = control<QCheckBox>(*f, "CheckBox1_Mag");
    const std::vector<QCheckBox*> caselle = {magazzino, control<QCheckBox>(*f, "CheckBox2_Eco"),
                                             control<QCheckBox>(*f, "CheckBox4_Sca"),
                                             control<QCheckBox>(*f, "CheckBox5_Pno")};
    ASSERT_TRUE(consenti->isVisible());
    ASSERT_TRUE(piuMeno->isVisible());
    ASSERT_FALSE(consenti->isChecked());
    EXPECT_TRUE(piuMeno->isEnabled());
    for (QCheckBox* c : caselle)
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    const bool prima = magazzino->isChecked();
    QTest::mouseClick(piuMeno, Qt::LeftButton);
    EXPECT_EQ(magazzino->isChecked(), !prima);
    for (QCheckBox* c : caselle) {
        if (c->isVisible()) {
            EXPECT_EQ(c->isChecked(), !prima) << c->objectName().toStdString();
        }
    }
    QTest::mouseClick(piuMeno, Qt::LeftButton);
    EXPECT_EQ(magazzino->isChecked(), prima);

    consenti->click();
    for (QCheckBox* c : caselle)
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(control<QWidget>(*f, "Label_Aggiornare")->isEnabled());
    consenti->click();
    EXPECT_TRUE(piuMeno->isEnabled());
    EXPECT_FALSE(control<QWidget>(*f, "Label_Aggiornare")->isEnabled());
}

// Issue 92: "Apri Cartella" opened the FILCONAD folder past the program's own folder opening.
TEST_F(DialogoStampaInstallazione, Issue92_ApriCartellaOpensTheFilconadFolderThroughTheProgram)
{
    QList<QUrl> aperti;
    report::serviziFile().apriUrl = [&](const QUrl& u) {
        aperti.append(u);
        return true;
    };
    auto f = dialogoConPagine(1, 1, 1);
    auto* pagina = f->findChild<PaginaFilconad*>();
    ASSERT_NE(pagina, nullptr);
    const QString dati = base::cartelle().CartellaDati;
    ASSERT_TRUE(QDir().mkpath(base::UnisciCartella(dati, u"Edi"_s)));
    struct Caso {
        QString cartella;  // typed in Edit3
        QString aperta;
    };
    for (const Caso& k : {Caso{QString(), base::CartellaODati(base::cartelle().CartellaScambio)},
                          Caso{u".\\Edi\\"_s, base::UnisciCartella(dati, u"Edi/"_s)}}) {
        SCOPED_TRACE(k.cartella.toStdString());
        aperti.clear();
        control<QCheckBox>(*pagina, "CheckBox1")->click();
        control<QLineEdit>(*pagina, "Edit3")->setText(k.cartella);
        control<QPushButton>(*pagina, "BitBtn7")->click();
        if (control<QCheckBox>(*pagina, "CheckBox1")->isChecked())
            control<QCheckBox>(*pagina, "CheckBox1")->click();
        control<QPushButton>(*pagina, "BitBtn11")->click();
        ASSERT_EQ(aperti.size(), 1);
        EXPECT_EQ(QDir(aperti[0].toLocalFile()).absolutePath(), QDir(k.aperta).absolutePath());
    }
}

// Issue 88: the FILCONAD folder button asked through a bare folder dialog, past the program's
// chooser.
TEST_F(DialogoStampaInstallazione, Issue88_TheFilconadFolderIsChosenThroughTheProgramsChooser)
{
    base::impostazioni().SelCartellePrecOk = false;
    const QString edi = m_base + u"/Edi"_s;
    ASSERT_TRUE(QDir().mkpath(edi));
    QStringList chieste;
    QString risposta;
    report::serviziFile().dialogoCartella = [&](const QString& titolo, const QString& cartella) {
        chieste.append(titolo + u" | "_s + QDir(cartella).absolutePath());
        return risposta;
    };
    const CopioneModale guardia({{u"nessuna"_s, {}}});
    auto f = dialogoConPagine(1, 1, 1);
    auto* pagina = f->findChild<PaginaFilconad*>();
    ASSERT_NE(pagina, nullptr);
    control<QCheckBox>(*pagina, "CheckBox1")->click();
    auto* cartella = control<QLineEdit>(*pagina, "Edit3");
    const QString titolo = u"Cartella dove memorizzare il file Filconad"_s;
    EXPECT_EQ(control<QLabel>(*pagina, "Label10")->text(), titolo);
    const QString dati = QDir(base::CartellaODati(QString())).absolutePath();
    risposta = edi;
    control<QPushButton>(*pagina, "BitBtn_DirServer")->click();
    EXPECT_EQ(chieste, QStringList{titolo + u" | "_s + dati});
    EXPECT_EQ(cartella->text(), edi + u"/"_s);
    // Cancelled: the folder stays as it was.
    risposta.clear();
    control<QPushButton>(*pagina, "BitBtn_DirServer")->click();
    EXPECT_EQ(chieste.size(), 2);
    EXPECT_EQ(cartella->text(), edi + u"/"_s);
    control<QPushButton>(*pagina, "BitBtn7")->click();
    EXPECT_EQ(CaricaParametriFilconad().CartellaEdiFilconad, edi + u"/"_s);
}

// Issue 92: the FILCONAD mail opened with "A:" empty and the type's saved mail, and neither it
// nor the document mails gave the e-mail dialog the customer's record, so "Modelli" was
// hidden.
TEST_F(DialogoStampaInstallazione, Issue92_TheMailsGoToTheCustomerWithItsRecord)
{
    ParametriPaginaFilconad par = CaricaParametriFilconad();
    par.CodiceFornitoreGdo = u"12345"_s;
    ASSERT_TRUE(SalvaParametriFilconad(par).ok);
    mail::DatiEmail salvata;
    salvata.oggetto = u"Il file Filconad del mese"_s;
    ASSERT_TRUE(mail::SalvaFileDatiEmail(base::NomeFileSysUtente(u"DatiEmailFilconad"_s, u".dat"_s),
                                         salvata)
                    .ok);
    auto f = dialogoConPagine(1, 1, 1);
    // The FILCONAD file of invoice 1 first.
    m_rec.answers = {base::RispostaSi};
    {
        CopioneModale copione({{u"FormAntpSt"_s, [](QWidget* w) { w->close(); }}});
        control<QPushButton>(*f, "Button_Fil1")->click();
    }
    ASSERT_TRUE(QFileInfo::exists(f->findChild<PaginaFilconad*>()->fileFilconad()));

    struct Caso {
        const char* comando;
        const char16_t* oggetto;  ///< of the saved mail the dialog opens with; null: any
    };
    for (const Caso k :
         {Caso{"Button_EmailFil2", u"Il file Filconad del mese"}, Caso{"Button_Email", nullptr}}) {
        SCOPED_TRACE(k.comando);
        QString a;
        QString oggetto;
        bool modelli = false;
        CopioneModale copione(
            {{u"FormEmail"_s, [&](QWidget* w) {
                  a = w->findChild<QLineEdit*>(u"Edit_A"_s)->text();
                  oggetto = w->findChild<QLineEdit*>(u"Edit_Ogg"_s)->text();
                  modelli = w->findChild<QPushButton*>(u"Button_Modelli"_s)->isVisibleTo(w);
                  w->close();
              }}});
        control<QPushButton>(*f, k.comando)->click();
        EXPECT_TRUE(copione.finito()) << messaggi().toStdString();
        EXPECT_EQ(a, u"amministrazione@bianchi.it"_s);
        if (k.oggetto) {
            EXPECT_TRUE(oggetto.startsWith(QString::fromUtf16(k.oggetto))) << oggetto.toStdString();
        }
        EXPECT_TRUE(modelli);
    }
}

// Issue 92: a field number an earlier version left in an additional datum never became the
// customer field's key as caption: the program's reads did not know the archive's names.
TEST_F(DialogoStampaInstallazione, Issue92_AnOldFieldNumberBecomesTheCustomerFieldsKeyAsCaption)
{
    const QString nomeCampo = archive::NomeCampoPos(archive::statoArchivi().ArchClienti.get(), 3);
    ASSERT_FALSE(nomeCampo.isEmpty());
    const QString file = docstore::NomeFileSysDoc(1, 0);
    ParametriDocumento vecchi = leggiParametri(0);
    vecchi.doc.NomiDatiAggDoc[4] = u"Indirizzo di consegna"_s;
    vecchi.doc.NomiDatiAggDoc[5] = u"Riferimento"_s;
    vecchi.DidascalieDatiAgg[4] = u"Vecchia didascalia"_s;
    vecchi.DidascalieDatiAgg[5] = u"Resta"_s;
    ASSERT_TRUE(SalvaParametriDocumento(file, vecchi));
    // Datum 5 is lines 18-20: its number, as an earlier version wrote it, is field 3; datum
    // 6 names a field the archive does not have.
    QList<QByteArray> righe = readBytes(file).split('\n');
    ASSERT_GT(righe.size(), 23);
    righe[19] = "3\r";
    righe[22] = "999\r";
    testsupport::writeBytes(file, righe.join('\n'));

    auto f = dialogo(1, 1, 0);
    mostraPagina(*f, u"TabSheet2"_s);
    control<QPushButton>(*f, "Button_def")->click();
    const QList<QByteArray> dopo = readBytes(file).split('\n');
    ASSERT_GT(dopo.size(), 23);
    EXPECT_EQ(QString::fromLatin1(dopo[18]).trimmed(), u'[' + nomeCampo + u']');
    EXPECT_EQ(dopo[19].trimmed(), QByteArray());
    EXPECT_EQ(dopo[21].trimmed(), "Resta");
    EXPECT_EQ(dopo[22].trimmed(), QByteArray());
}

// Issue 99: the "sempre" grouping flag was kept only while both grouping boxes were ticked, so
// a run printed once without grouping lost it.
TEST_F(DialogoStampaInstallazione, Issue99_TheAlwaysGroupingFlagIsKeptFromItsOwnBox)
{
    struct Caso {
        bool raggruppa;
        bool sempre;
        bool tenuto;
    };
    for (const Caso k : {Caso{false, true, true}, Caso{true, false, false}, Caso{true, true, true},
                         Caso{false, false, false}}) {
        SCOPED_TRACE(std::to_string(k.raggruppa) + std::to_string(k.sempre));
        ValoriStampa v = LeggiValoriStampa(base::ultima());
        v.raggruppaSempre = true;
        ASSERT_TRUE(SalvaValoriStampa(v));
        bool aperta = false;
        CopioneModale copione({{u"FormFattSt"_s, [&](QWidget* w) {
                                    auto* raggruppa =
                                        w->findChild<QCheckBox*>(u"CheckBox_RaggrArtAtt"_s);
                                    auto* sempre =
                                        w->findChild<QCheckBox*>(u"CheckBox_RaggrArtDef"_s);
                                    aperta = raggruppa->isChecked() && sempre->isChecked();
                                    sempre->setChecked(k.sempre);
                                    raggruppa->setChecked(k.raggruppa);
                                    EXPECT_EQ(sempre->isVisibleTo(w), k.raggruppa);
                                    w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
                                }}});
        ApriStampaDocumento(1, 1, 1, QString(), 1);
        EXPECT_TRUE(copione.finito()) << messaggi().toStdString();
        EXPECT_TRUE(aperta) << "both boxes open on the kept flag";
        EXPECT_EQ(LeggiValoriStampa(base::ultima()).raggruppaSempre, k.tenuto);
    }
}

// Issue 99: in the FILCONAD modes the "Apri" beside "-> PDF" opened the EDI folder, not the
// exchange folder the PDFs go to.
TEST_F(DialogoStampaInstallazione, Issue99_TheApriOfThePdfsOpensTheExchangeFolderInEveryMode)
{
    QList<QUrl> aperti;
    report::serviziFile().apriUrl = [&](const QUrl& u) {
        aperti.append(u);
        return true;
    };
    // The EDI and FILCONAD files have a folder of their own.
    const QString edi = m_base + u"/Edi/"_s;
    ASSERT_TRUE(QDir().mkpath(edi));
    ParametriPaginaFilconad par = CaricaParametriFilconad();
    par.CartellaEdiFilconad = edi;
    ASSERT_TRUE(SalvaParametriFilconad(par).ok);
    const QString scambio =
        QDir(base::CartellaODati(base::cartelle().CartellaScambio)).absolutePath();
    for (const int modo : {1, 2, 9}) {
        SCOPED_TRACE(modo);
        auto f = dialogoConPagine(1, modo, 1);
        auto* apri = control<QPushButton>(*f, "Button_ApriPdf");
        ASSERT_TRUE(apri->isVisibleTo(f.get()));
        ASSERT_TRUE(apri->isEnabled());
        aperti.clear();
        apri->click();
        ASSERT_EQ(aperti.size(), 1);
        EXPECT_EQ(QDir(aperti[0].toLocalFile()).absolutePath(), scambio);
    }
}

// Issue 99: "PDF ->" showed also where the documents' files are not archived: the archived-files
// folders of the archives are missing.
TEST_F(DialogoStampaInstallazione, Issue99_PdfIntoTheArchivedFilesShowsOnlyWhileFilesAreArchived)
{
    ParametriDocumento p = leggiParametri(0);
    p.numeroPostazione[11] = 1;  // the invoices may be copied into their archived files
    ASSERT_TRUE(SalvaParametriDocumento(docstore::NomeFileSysDoc(1, 0), p));
    const QString archiviati = report::CartellaArchiviati();
    ASSERT_TRUE(QFileInfo(archiviati).isDir()) << "the first start makes it";
    {
        auto f = dialogo(1, 1, 1);
        EXPECT_TRUE(control<QPushButton>(*f, "Button_PdfInCart")->isVisibleTo(f.get()));
    }
    ASSERT_TRUE(QDir(archiviati).removeRecursively());
    auto f = dialogo(1, 1, 1);
    EXPECT_FALSE(control<QPushButton>(*f, "Button_PdfInCart")->isVisibleTo(f.get()));
}

// Issue 99: an export read the type's print settings as the dialog had them at its opening,
// and left the module chosen before.
TEST_F(DialogoStampaInstallazione, Issue99_AnExportReadsTheTypesSettingsAgainOnTheDefaultModule)
{
    auto f = dialogoConPagine(1, 0, 1);
    const int predefinito = int(leggiParametri(0).numero[134]);
    ASSERT_NE(predefinito, 5);
    control<QRadioButton>(*f, "RadioButton_5")->setChecked(true);
    // Another workstation names additional datum 1 meanwhile.
    ParametriDocumento altra = leggiParametri(0);
    altra.doc.NomiDatiAggDoc[0] = u"Commessa del cliente"_s;
    ASSERT_TRUE(SalvaParametriDocumento(docstore::NomeFileSysDoc(1, 0), altra));

    control<QRadioButton>(*f, "RadioGroup_EDI_3")->setChecked(true);  // csv
    control<QCheckBox>(*f, "CheckBox8")->setChecked(true);
    control<QPushButton>(*f, "Button_Exp")->click();
    const QString cartella = base::CartellaODati(base::CartellaFileCsv());
    const QStringList csv = QDir(cartella).entryList({u"*.csv"_s}, QDir::Files);
    ASSERT_EQ(csv.size(), 1) << messaggi().toStdString();
    const QString testo = QString::fromLatin1(readBytes(cartella + u'/' + csv.first()));
    EXPECT_TRUE(testo.contains(u"Commessa del cliente"_s)) << testo.left(2000).toStdString();
    EXPECT_TRUE(
        control<QRadioButton>(
            *f, qPrintable(u"RadioButton_"_s + QString::number(predefinito > 0 ? predefinito : 3)))
            ->isChecked());
}

// Issue 99: a blank company code of the TeamSystem export went into TRAF2000 as "00001".
// Issue 109 changed this test back for the blank code: five blanks name no company, so a code
// left blank is the first company, "00001"; a code typed goes in as typed.
TEST_F(DialogoStampaInstallazione, Issue99_TheCompanyCodeGoesIntoTraf2000AsTheFieldHoldsIt)
{
    const QString traf = base::UnisciPercorso(base::CartellaScambioEspansa(), u"TRAF2000.txt"_s);
    for (const QString& codice : {QString(), u"42"_s}) {
        SCOPED_TRACE(codice.toStdString());
        auto f = dialogoConPagine(1, 0, 1);
        control<QRadioButton>(*f, "RadioGroup_EDI_2")->setChecked(true);  // txt (TeamSystem)
        mostraPagina(*f, u"TabSheet6"_s);
        control<QLineEdit>(*f, "Edit_CodDitta")->setText(codice);
        control<QPushButton>(*f, "BitBtn8")->click();  // "Salva parametri"
        m_rec.clear();
        control<QPushButton>(*f, "Button_Exp")->click();
        const QByteArray righe = readBytes(platform::findExistingPath(traf));
        ASSERT_GT(righe.size(), 7000) << messaggi().toStdString();
        EXPECT_EQ(righe.left(5), codice.isEmpty() ? QByteArray("00001")
                                                  : codice.rightJustified(5, u' ').toLatin1());
    }
}

// Issue 109: "txt (TeamSystem)" over a range wrote one document at a time: a later document
// refused, or a full disk, left TRAF2000.txt holding the documents before it, the previous file
// gone, and only the error said. The file is written whole once every document went through.
TEST_F(DialogoStampaInstallazione, Issue109_ATraf2000RangeThatStopsLeavesTheOldFileAndSaysSo)
{
    const QString traf = base::UnisciPercorso(base::CartellaScambioEspansa(), u"TRAF2000.txt"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(traf).absolutePath()));
    const QByteArray vecchio = "esportazione precedente\r\n";
    ASSERT_TRUE(platform::writeWholeFile(traf, vecchio));
    const auto imponibile3 = [](double x) {
        docstore::StatoDocumenti& s = docstore::stato();
        s.TipoDocCorrente = 1;
        s.AnnoDocCorrente = base::statoDate().AnnoLavoro;
        (void)docstore::ImpostaSerieDoc(1, 0);
        s.LetNumDoc = 3;
        ASSERT_TRUE(docstore::LeggiDocumento());
        ASSERT_GE(s.Testata.REC.NOMECLIFATT, 0);
        s.Testata.REC.TOTALI_IMP[0] = x;
        ASSERT_TRUE(docstore::SalvaTestataDoc());
    };
    const auto esporta = [this] {
        auto f = dialogo(1, 0, 0);
        control<QRadioButton>(*f, "RadioButton4")->setChecked(true);
        control<QSpinBox>(*f, "NumberBox1")->setValue(1);
        control<QSpinBox>(*f, "NumberBox2")->setValue(3);
        control<QRadioButton>(*f, "RadioGroup_EDI_2")->setChecked(true);  // txt (TeamSystem)
        m_rec.clear();
        control<QPushButton>(*f, "Button_Exp")->click();
    };
    const QString rimasto =
        u"Nessun documento è stato esportato: il file "_s + traf + u" è rimasto com'era"_s;

    // Invoice 3's taxable does not fit its 12 digits.
    imponibile3(5e9);
    esporta();
    EXPECT_EQ(readBytes(traf), vecchio);
    EXPECT_TRUE(messaggi().startsWith(u"Errore: Documento N.3: l'importo "_s))
        << messaggi().toStdString();
    EXPECT_TRUE(messaggi().contains(rimasto)) << messaggi().toStdString();
    EXPECT_FALSE(messaggi().contains(u"esportati"_s)) << messaggi().toStdString();

    // A disk that fills while the file is written.
    imponibile3(1000);
    const testsupport::ChildOutcome pieno = testsupport::runInChild(
        [&](QByteArray& report) {
            esporta();
            report = messaggi().toUtf8();
            return 0;
        },
        10000);
    ASSERT_TRUE(pieno.exited);
    EXPECT_EQ(readBytes(traf), vecchio);
    EXPECT_TRUE(QString::fromUtf8(pieno.report)
                    .startsWith(u"Errore: Esportazione non riuscita: il file "_s + traf +
                                u" non è stato scritto"_s))
        << pieno.report.toStdString();

    esporta();
    const QByteArray nuovo = readBytes(traf);
    EXPECT_EQ(nuovo.size(), 3 * (docstore::LunghezzaRecordTraf + 2)) << messaggi().toStdString();
    EXPECT_EQ(messaggi(), u"I documenti \"1 - 2 - 3\" sono stati esportati"_s);
}

// Issue 99: the signature and PEC settings, opened from the menu, left the current document in
// place; they work on none.
TEST_F(DialogoStampaInstallazione, Issue99_TheSignatureAndPecSettingsStartFromANewDocument)
{
    docstore::StatoDocumenti& s = docstore::stato();
    for (const int modo : {6, 7}) {
        SCOPED_TRACE(modo);
        s.TipoDocCorrente = 1;
        s.AnnoDocCorrente = base::statoDate().AnnoLavoro;
        (void)docstore::ImpostaSerieDoc(1, 0);
        s.LetNumDoc = 1;
        ASSERT_TRUE(docstore::LeggiDocumento());
        ASSERT_TRUE(docstore::TestataValida());
        ASSERT_GT(s.Testata.REC.NOMECLIFATT, 0);
        CopioneModale copione({{u"FormF23Xml"_s, [](QWidget* w) { w->close(); }}});
        ASSERT_TRUE(shell::serviziPrincipale().ApriFasiFatturaElettronica);
        (void)shell::serviziPrincipale().ApriFasiFatturaElettronica(modo);
        EXPECT_TRUE(copione.finito()) << messaggi().toStdString();
        EXPECT_FALSE(docstore::TestataValida());
        EXPECT_EQ(s.Testata.REC.NOMECLIFATT, -1);
    }
}

namespace {

/// Invoice n of the sample installation as the store's current document.
void fatturaCorrente(int n)
{
    docstore::StatoDocumenti& s = docstore::stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = base::statoDate().AnnoLavoro;
    (void)docstore::ImpostaSerieDoc(1, 0);
    s.LetNumDoc = n;
    ASSERT_TRUE(docstore::LeggiDocumento());
    ASSERT_FALSE(s.Righe.empty());
}

/// The lines of the only CSV file the export wrote, and the file removed.
QStringList righeCsv()
{
    const QDir cartella(base::CartellaODati(base::CartellaFileCsv()));
    const QStringList csv = cartella.entryList({u"*.csv"_s}, QDir::Files);
    if (csv.size() != 1)
        return {u"file csv: "_s + csv.join(u' ')};
    const QString file = cartella.filePath(csv.first());
    const QStringList righe = platform::decodeCp1252(readBytes(file)).split(u"\r\n"_s);
    QFile::remove(file);
    return righe;
}

}  // namespace

// Issue 97: the CSV export replaced " | " once, so a description "a | | b" kept one and its
// record gained a field.
TEST_F(DialogoStampaInstallazione, Issue97_ACsvFieldHoldingTheSeparatorAddsNoField)
{
    const QString sep = u" | "_s;
    const auto esporta = [&](const QString& descrizione) {
        fatturaCorrente(1);
        docstore::stato().Righe.front().REC.DSCR = descrizione;
        EXPECT_TRUE(docstore::SalvaDocumento(false));
        auto f = dialogo(1, 0, 1);
        for (QRadioButton* r : f->findChildren<QRadioButton*>())
            if (r->text() == u"csv"_s)
                r->setChecked(true);
        control<QCheckBox>(*f, "CheckBox8")->setChecked(true);
        control<QPushButton>(*f, "Button_Exp")->click();
        const QStringList righe = righeCsv();
        const auto riga = std::find_if(righe.begin(), righe.end(), [](const QString& r) {
            return r.startsWith(u"02 | "_s) || r.startsWith(u"02\t"_s);
        });
        return riga == righe.end() ? righe.join(u'\n') : *riga;
    };
    const QString sana = esporta(u"a b"_s);
    const QString riga = esporta(u"a | | b"_s);
    EXPECT_TRUE(riga.contains(u" | a b | "_s)) << riga.toStdString() << messaggi().toStdString();
    EXPECT_EQ(riga.count(sep), sana.count(sep)) << riga.toStdString();
}

// Issue 109: the CSV export's explanation lines took the charge labels from memory, so a label
// another workstation gave since this one started was not used, where the prints use it. The
// labels are read again from the shared settings at each export.
TEST_F(DialogoStampaInstallazione, Issue109_TheCsvExportUsesTheChargeLabelsAnotherStationGave)
{
    fatturaCorrente(1);
    ASSERT_TRUE(docstore::SalvaDocumento(false));
    // Another workstation renames transport and the other charges in the shared file.
    const base::Impostazioni inMemoria = base::impostazioni();
    base::impostazioni().NomiSpeseVendite = u"PortoXYZ|VarieXYZ"_s;
    ASSERT_TRUE(base::ScriviMulti());
    base::impostazioni() = inMemoria;
    ASSERT_FALSE(base::impostazioni().NomiSpeseVendite.contains(u"PortoXYZ"_s));
    auto f = dialogo(1, 0, 1);
    for (QRadioButton* r : f->findChildren<QRadioButton*>())
        if (r->text() == u"csv"_s)
            r->setChecked(true);
    control<QCheckBox>(*f, "CheckBox8")->setChecked(true);
    control<QPushButton>(*f, "Button_Exp")->click();
    const QString testo = righeCsv().join(u'\n');
    EXPECT_TRUE(testo.contains(u"IVA PortoXYZ"_s))
        << testo.toStdString() << messaggi().toStdString();
    EXPECT_TRUE(testo.contains(u"IVA VarieXYZ"_s)) << testo.toStdString();
}

// Issue 97: "Crea XML" skipped a document only when its read failed; one whose overflow texts
// name another document, in both copies, went into the XML with its row text lost. It is
// refused as the exports refuse it, and a range stops there.
TEST_F(DialogoStampaInstallazione, Issue97_CreaXmlRefusesAnInvoiceWhoseTextsAreLost)
{
    fatturaCorrente(2);
    docstore::StatoDocumenti& s = docstore::stato();
    s.Testata.REC.FatturaPaOk = true;
    s.Righe.front().REC.DSCR = u"Descrizione lunga "_s + QString(300, u'x');
    ASSERT_TRUE(docstore::SalvaDocumento(false));
    const docstore::ArchivioDoc a = docstore::ArchivioCorrente();
    for (bool copia : {false, true}) {
        const QString str = docstore::NomeFileArchivioDoc(a, u"STR"_s, copia);
        QByteArray b = readBytes(str);
        int cambiati = 0;
        for (qsizetype r = docstore::LunghezzaRecStr; r + 8 <= b.size();
             r += docstore::LunghezzaRecStr) {
            if (qFromLittleEndian<qint32>(b.constData() + r + 4) == 2) {
                qToLittleEndian<qint32>(9, b.data() + r + 4);
                ++cambiati;
            }
        }
        ASSERT_GT(cambiati, 0) << str.toStdString();
        testsupport::writeBytes(str, b);
    }
    const QString rifiuto =
        u"Nella lettura del documento N.2: documento danneggiato, esportazione annullata"_s;

    int finestre = 0;
    const auto conta = [&](QWidget* w) {
        ++finestre;
        w->close();
    };
    {
        CopioneModale copione({{u"FormDocXml"_s, conta}});
        auto f = dialogo(1, 3, 2);
        auto* crea = control<QPushButton>(*f, "Button_Elct");
        ASSERT_TRUE(crea->isEnabled());
        crea->click();
    }
    EXPECT_EQ(finestre, 0);
    EXPECT_TRUE(messaggi().contains(rifiuto)) << messaggi().toStdString();

    m_rec.clear();
    // The same error again within three seconds is not shown twice.
    base::statoMessaggi().UltimoErrore.clear();
    {
        CopioneModale copione(std::vector<CopioneModale::Passo>(3, {u"FormDocXml"_s, conta}));
        auto f = dialogo(1, 3, 0);
        control<QRadioButton>(*f, "RadioButton4")->setChecked(true);
        control<QSpinBox>(*f, "NumberBox1")->setValue(1);
        control<QSpinBox>(*f, "NumberBox2")->setValue(3);
        const OpzioniStampaDocumenti o = f->LeggiOpzioniStampa();
        lavoriStampa().creaXml(o, IntervalloDocumenti(o));
    }
    // Invoice 1 had its window; the run stopped at invoice 2.
    EXPECT_EQ(finestre, 1) << messaggi().toStdString();
    EXPECT_TRUE(messaggi().contains(rifiuto)) << messaggi().toStdString();
}

// Issue 97: an older file whose main and quote layout names are both "-" was rewritten at its
// first reading before the additional data's field numbers became their captions: the file
// kept the number as 0 and the old caption, and the field's key was lost for good.
TEST_F(DialogoStampaInstallazione, Issue97_AFileRewrittenAtItsFirstReadKeepsTheFieldKeyAsCaption)
{
    const QString nomeCampo = archive::NomeCampoPos(archive::statoArchivi().ArchClienti.get(), 3);
    ASSERT_FALSE(nomeCampo.isEmpty());
    const QString file = docstore::NomeFileSysDoc(1, 0);
    ParametriDocumento vecchi = leggiParametri(0);
    vecchi.modelloPrincipale = u"-"_s;
    vecchi.quintoModello = u"-"_s;
    vecchi.doc.NomiDatiAggDoc[4] = u"Indirizzo di consegna"_s;
    vecchi.DidascalieDatiAgg[4] = u"Vecchia didascalia"_s;
    ASSERT_TRUE(SalvaParametriDocumento(file, vecchi));
    // Datum 5 is lines 18-20; an earlier version wrote field 3 as its number.
    QList<QByteArray> righe = readBytes(file).split('\n');
    ASSERT_GT(righe.size(), 155);
    ASSERT_EQ(righe[110].trimmed(), "-");
    ASSERT_EQ(righe[155].trimmed(), "-");
    righe[19] = "3\r";
    testsupport::writeBytes(file, righe.join('\n'));

    auto f = dialogo(1, 1, 0);
    const QList<QByteArray> dopo = readBytes(file).split('\n');
    ASSERT_GT(dopo.size(), 155);
    // Rewritten at once, with the layouts found.
    EXPECT_NE(dopo[155].trimmed(), "-");
    EXPECT_EQ(QString::fromLatin1(dopo[18]).trimmed(), u'[' + nomeCampo + u']');
    EXPECT_EQ(dopo[19].trimmed(), QByteArray());
}

// Issue 97: the FILCONAD mail's saved mail was kept in "DatiEmailFilconad<suffix>dat", without
// the dot before its extension.
TEST_F(DialogoStampaInstallazione, Issue97_TheFilconadMailKeepsItsSavedMailInADotDatFile)
{
    ParametriPaginaFilconad par = CaricaParametriFilconad();
    par.CodiceFornitoreGdo = u"12345"_s;
    ASSERT_TRUE(SalvaParametriFilconad(par).ok);
    mail::DatiEmail salvata;
    salvata.oggetto = u"Il file Filconad del mese"_s;
    const QString nome =
        QDir(base::CartellaSysUtente())
            .filePath(u"DatiEmailFilconad"_s + base::SuffissoAzienda() + u".dat"_s);
    ASSERT_TRUE(mail::SalvaFileDatiEmail(nome, salvata).ok);
    auto f = dialogoConPagine(1, 1, 1);
    m_rec.answers = {base::RispostaSi};
    {
        CopioneModale copione({{u"FormAntpSt"_s, [](QWidget* w) { w->close(); }}});
        control<QPushButton>(*f, "Button_Fil1")->click();
    }
    ASSERT_TRUE(QFileInfo::exists(f->findChild<PaginaFilconad*>()->fileFilconad()));
    QString oggetto;
    CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                oggetto = w->findChild<QLineEdit*>(u"Edit_Ogg"_s)->text();
                                w->close();
                            }}});
    control<QPushButton>(*f, "Button_EmailFil2")->click();
    EXPECT_TRUE(copione.finito()) << messaggi().toStdString();
    // The attachment's name follows the saved subject.
    EXPECT_TRUE(oggetto.startsWith(u"Il file Filconad del mese"_s)) << oggetto.toStdString();
}

namespace {

/// The rows C of page "Prima Nota" alone, on account 01: the posting writes the month file
/// of account 01 only.
void soloPrimaNotaSulConto01(TFormFattSt& f)
{
    for (const char* c : {"CheckBox1_Mag", "CheckBox2_Eco", "CheckBox4_Sca"})
        control<QCheckBox>(f, c)->setChecked(false);
    control<QCheckBox>(f, "CheckBox5_Pno")->setChecked(true);
    auto* pagine = f.findChild<QTabWidget*>();
    pagine->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet4"_s));
    control<QCheckBox>(f, "CheckBox12")->setChecked(true);
    control<QCheckBox>(f, "CheckBoxA")->setChecked(false);
    control<QCheckBox>(f, "CheckBoxB")->setChecked(false);
    control<QCheckBox>(f, "CheckBoxC")->setChecked(true);
    auto* conto = control<QComboBox>(f, "ComboBoxC");
    conto->setCurrentIndex(conto->findText(u"01"_s, Qt::MatchStartsWith));
}

/// Notes, for every message, whether the wait window was on screen when it came.
class PresenterAttesa : public base::RecordingPresenter {
public:
    void message(const QString& title, const QString& text, bool readConfirmation,
                 bool* dontShowAgain) override
    {
        const auto& finestra = shell::ui::statoAttesa().finestra;
        conAttesa << (finestra && finestra->isVisible());
        RecordingPresenter::message(title, text, readConfirmation, dontShowAgain);
    }
    QList<bool> conAttesa;
};

}  // namespace

// Issue 99: a failed posting step named the document's position without thousands separators
// ("ND=1234").
TEST_F(DialogoStampaInstallazione, Issue99_TheFailedStepNamesThePositionWithThousandsSeparators)
{
    fatturaCorrente(1);
    docstore::StatoDocumenti& s = docstore::stato();
    s.LetNumDoc = 1234;
    ASSERT_TRUE(docstore::SalvaDocumento(true));
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    docstore::DataCompetenzaDoc(s.Testata.REC, giorno, mese, anno);
    const QString cliente = docstore::NomeClienteDoc(s.Testata.REC);
    // The month file of account 01 cannot be written: a folder stands in its place.
    const QString primaNota = base::CartellaODati(base::cartelle().CartellaPrimaNota);
    const QString meseConto =
        u"M"_s + base::DueCifre(mese) + u"00001."_s + base::DueCifre(anno % 100);
    if (const QString c = platform::findExistingPath(QDir(primaNota).filePath(meseConto));
        QFileInfo::exists(c)) {
        ASSERT_TRUE(QFile::remove(c));
    }
    ASSERT_TRUE(QDir(primaNota).mkpath(meseConto));

    // The separator of the settings: "." or a blank.
    for (const auto& [separatore, numero] : {std::pair{0, "1.234"}, std::pair{1, "1 234"}}) {
        SCOPED_TRACE(numero);
        base::impostazioni().SeparatoreMigliaia = separatore;
        m_rec.clear();
        auto f = dialogo(1, 1, 1234);
        soloPrimaNotaSulConto01(*f);
        control<QPushButton>(*f, "BitBtn6_ScarDoc")->click();
        const QStringList errori =
            m_rec.texts().filter(u"§§§ Nell'aggiornamento della Prima Nota"_s);
        ASSERT_EQ(errori.size(), 1) << messaggi().toStdString();
        EXPECT_TRUE(errori.first().endsWith(u" [ ND="_s + QString::fromLatin1(numero) + u'/' +
                                            QString::number(anno) + u" - "_s + cliente +
                                            u"] Esegui successivamente l'aggiornamento"_s))
            << errori.first().toStdString();
    }
}

// Issue 99: the cash book's confirmation of a posting run came while the wait window was still
// on screen.
TEST_F(DialogoStampaInstallazione, Issue99_TheCashBookConfirmationComesAfterTheWaitWindow)
{
    base::impostazioni().VisProgressivoOk = true;
    PresenterAttesa presenter;
    const base::ScopedPresenter guardia(&presenter);
    auto f = dialogo(1, 1, 1);
    soloPrimaNotaSulConto01(*f);
    control<QPushButton>(*f, "BitBtn6_ScarDoc")->click();
    const QStringList testi = presenter.texts();
    const auto conferma = std::find_if(testi.begin(), testi.end(), [](const QString& t) {
        return t.startsWith(u"Registrazione di Prima Nota effettuata "_s);
    });
    ASSERT_NE(conferma, testi.end()) << testi.join(u" | "_s).toStdString();
    ASSERT_EQ(presenter.conAttesa.size(), testi.size());
    EXPECT_FALSE(presenter.conAttesa.at(int(conferma - testi.begin())));
}

namespace {

/// Ticks only the stock box and, for a range, chooses documents 1 to 3.
void soloMagazzinoSu(TFormFattSt& f, bool piuDocumenti)
{
    control<QCheckBox>(f, "CheckBox1_Mag")->setChecked(true);
    for (const char* c : {"CheckBox2_Eco", "CheckBox4_Sca", "CheckBox5_Pno"})
        control<QCheckBox>(f, c)->setChecked(false);
    if (!piuDocumenti)
        return;
    control<QRadioButton>(f, "RadioButton4")->setChecked(true);
    control<QSpinBox>(f, "NumberBox1")->setValue(1);
    control<QSpinBox>(f, "NumberBox2")->setValue(3);
}

}  // namespace

// Issue 109: a "Magazzino" run over several documents never paused after a posted document
// (nor let the posting lock go there), as "Contabilizza" does.
TEST_F(DialogoStampaInstallazione, Issue109_ARangeRunPausesAfterEachPostedDocumentStockOnlyToo)
{
    std::vector<double> attese;
    base::statoMultiutente().wait = [&attese](double secondi) { attese.push_back(secondi); };
    struct Caso {
        const char* comando;
        bool piuDocumenti;
        long pause;
    };
    for (const Caso k : {Caso{"Button_SoloMag", true, 3}, Caso{"Button_SoloMag", false, 0},
                         Caso{"BitBtn6_ScarDoc", true, 3}, Caso{"BitBtn6_ScarDoc", false, 0}}) {
        SCOPED_TRACE(std::string(k.comando) + (k.piuDocumenti ? " 1-3" : " 1"));
        attese.clear();
        m_rec.clear();
        // The single document was posted by the range before: posted again without asking.
        m_rec.answers = {base::RispostaSi};
        auto f = dialogo(1, 1, 1);
        soloMagazzinoSu(*f, k.piuDocumenti);
        control<QPushButton>(*f, k.comando)->click();
        EXPECT_EQ(std::count(attese.begin(), attese.end(), 0.6), k.pause)
            << messaggi().toStdString();
    }
}

// Issue 109: the wait window's bar and text moved at every position of the range, also for the
// documents left out by the list of numbers or not posted again; they move for the posted ones.
TEST_F(DialogoStampaInstallazione, Issue109_TheWaitWindowsBarMovesOnlyForThePostedDocuments)
{
    base::statoMultiutente().wait = [](double) {};
    // The program's one wait window, made beforehand so that its bar can be watched.
    shell::ui::ApriAttesa(QString(), true);
    shell::ui::ChiudiAttesa();
    QWidget* finestra = shell::ui::statoAttesa().finestra.get();
    ASSERT_NE(finestra, nullptr);
    auto* barra = finestra->findChild<QProgressBar*>(u"ProgressBar1"_s);
    auto* testo = finestra->findChild<QLabel*>(u"LabelMessaggio"_s);
    ASSERT_TRUE(barra && testo);
    QStringList visti;
    QObject::connect(barra, &QProgressBar::valueChanged, [&](int valore) {
        if (valore > 0)
            visti << testo->text() + u' ' + QString::number(valore);
    });
    struct Caso {
        const char* nome;
        const char* comando;
        const char16_t* lista;
        QStringList attesi;
    };
    const std::vector<Caso> casi = {
        {"stock only, every document",
         "Button_SoloMag",
         nullptr,
         {u"Aggiorno documento 1 33"_s, u"Aggiorno documento 2 67"_s,
          u"Aggiorno documento 3 100"_s}},
        {"only the numbers 1 3",
         "BitBtn6_ScarDoc",
         u"1 3",
         {u"Aggiorno documento 1 33"_s, u"Aggiorno documento 3 100"_s}},
        // 1 and 3 are already posted: "già contabilizzato" answered no.
        {"posted again refused", "BitBtn6_ScarDoc", nullptr, {u"Aggiorno documento 2 67"_s}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        visti.clear();
        m_rec.clear();
        m_rec.answers = {base::RispostaNo, base::RispostaNo};
        auto f = dialogo(1, 1, 1);
        soloMagazzinoSu(*f, true);
        if (k.lista) {
            control<QCheckBox>(*f, "CheckBox_SoloN")->setChecked(true);
            control<QLineEdit>(*f, "Edit_SoloN")->setText(QString::fromUtf16(k.lista));
        }
        control<QPushButton>(*f, k.comando)->click();
        EXPECT_EQ(visti, k.attesi) << messaggi().toStdString();
    }
}

// Issue 99: an export kept on the page the grid edits never saved, and a later "Salva parametri"
// wrote them; the run itself wrote from the file. The run and the page now agree: unchanged
// grids are loaded again from their file (another station may have saved), and edits never
// saved are asked about (issue 106) and, when not saved, written as the page shows them.
TEST_F(DialogoStampaInstallazione, Issue99_AnExportLoadsTheExportGridsAgainFromTheirFile)
{
    auto f = dialogoConPagine(1, 0, 1);
    f->show();
    control<QRadioButton>(*f, "RadioGroup_EDI_2")->setChecked(true);  // txt (TeamSystem)
    mostraPagina(*f, u"TabSheet6"_s);
    auto* ditta = control<QLineEdit>(*f, "Edit_CodDitta");
    auto* iva = control<QTableWidget>(*f, "JvSg_Iva");
    ditta->setText(u"42"_s);
    ASSERT_TRUE(testsupport::digitaCella(iva, 0, 0, u"22"_s));
    ASSERT_TRUE(testsupport::digitaCella(iva, 0, 1, u"T22"_s));
    control<QPushButton>(*f, "BitBtn8")->click();  // "Salva parametri"
    const QString file = NomeFileParametriExport(1);
    const QByteArray salvato = readBytes(platform::findExistingPath(file));
    ASSERT_TRUE(salvato.contains("\r\nT22\r\n")) << salvato.toStdString();
    const QString traf = base::UnisciPercorso(base::CartellaScambioEspansa(), u"TRAF2000.txt"_s);

    // Another workstation saves a company code meanwhile: unchanged grids take it.
    DatiGriglieExport altra;
    (void)CaricaParametriExport(file, ContestoParametriExportCorrente(1), altra);
    altra.CodiceDitta = u"55"_s;
    ASSERT_TRUE(SalvaParametriExport(file, altra).ok);
    m_rec.clear();
    control<QPushButton>(*f, "Button_Exp")->click();
    EXPECT_EQ(readBytes(platform::findExistingPath(traf)).left(5), "   55")
        << messaggi().toStdString();
    EXPECT_EQ(ditta->text(), u"55"_s);
    EXPECT_TRUE(m_rec.texts().filter(u"modificati"_s).isEmpty()) << messaggi().toStdString();
    const QByteArray altraStazione = readBytes(platform::findExistingPath(file));

    // Changed and not saved; the run is told not to save them.
    ditta->setText(u"77"_s);
    ASSERT_TRUE(testsupport::digitaCella(iva, 0, 1, u"X22"_s));
    ASSERT_TRUE(testsupport::digitaCella(iva, 1, 0, u"10"_s));
    m_rec.clear();
    m_rec.answers = {base::RispostaNo};
    control<QPushButton>(*f, "Button_Exp")->click();
    EXPECT_EQ(readBytes(platform::findExistingPath(traf)).left(5), "   77")
        << messaggi().toStdString();
    EXPECT_EQ(ditta->text(), u"77"_s);
    EXPECT_EQ(iva->item(0, 1)->text(), u"X22"_s);
    EXPECT_EQ(iva->item(1, 0)->text(), u"10"_s);
    EXPECT_EQ(readBytes(platform::findExistingPath(file)), altraStazione);
}

// Issue 106 (kind): the printing dialog closed over edits of the "Dati Esporta" grids never
// saved and dropped them without the save question.
TEST_F(DialogoStampaInstallazione, Issue106_ClosingOverExportGridEditsNeverSavedAsksToSaveThem)
{
    const QString file = NomeFileParametriExport(1);
    struct Caso {
        int risposta;
        bool chiuso;
        bool salvati;
    };
    for (const Caso k : {Caso{base::RispostaAnnulla, false, false},
                         Caso{base::RispostaNo, true, false}, Caso{base::RispostaSi, true, true}}) {
        SCOPED_TRACE(k.risposta);
        QFile::remove(platform::findExistingPath(file));
        auto f = dialogoConPagine(1, 0, 1);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        // Unchanged grids close without a word.
        control<QRadioButton>(*f, "RadioGroup_EDI_2")->setChecked(true);  // txt (TeamSystem)
        mostraPagina(*f, u"TabSheet6"_s);
        m_rec.clear();
        auto* iva = control<QTableWidget>(*f, "JvSg_Iva");
        ASSERT_TRUE(testsupport::digitaCella(iva, 0, 0, u"22"_s));
        ASSERT_TRUE(testsupport::digitaCella(iva, 0, 1, u"T22"_s));
        m_rec.answers = {k.risposta};
        control<QPushButton>(*f, "BitBtn2")->click();  // "Chiudi"
        ASSERT_FALSE(m_rec.entries.empty());
        EXPECT_EQ(m_rec.entries.front().text, u"Salvare le modifiche"_s);
        EXPECT_EQ(f->isVisible(), !k.chiuso);
        EXPECT_EQ(readBytes(platform::findExistingPath(file)).contains("\r\nT22\r\n"), k.salvati);
    }
    // Grids loaded and left as they were ask nothing.
    auto f = dialogoConPagine(1, 0, 1);
    f->show();
    control<QRadioButton>(*f, "RadioGroup_EDI_2")->setChecked(true);
    mostraPagina(*f, u"TabSheet6"_s);
    m_rec.clear();
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(m_rec.texts().isEmpty()) << messaggi().toStdString();
}

// Issue 106 (kind): an export parameters' file that could not be read whole left the grids with
// their defaults or part of its rows, and "Salva parametri" wrote them over it without a word.
TEST_F(DialogoStampaInstallazione, Issue106_SaveParametersAsksBeforeWritingOverAFileNotReadWhole)
{
    const QString file = NomeFileParametriExport(1);
    DatiGriglieExport g;
    (void)CaricaParametriExport(QString(), ContestoParametriExportCorrente(1), g);
    g.CodiceDitta = u"42"_s;
    g.Iva[1] = {u"22"_s, u"T22"_s};
    ASSERT_TRUE(SalvaParametriExport(file, g).ok);
    QByteArray rotto = readBytes(platform::findExistingPath(file));
    const QByteArray conteggio = "ScNfilVx9Ukj\r\n1\r\n";
    ASSERT_TRUE(rotto.contains(conteggio));
    rotto.replace(rotto.indexOf(conteggio), conteggio.size(), "ScNfilVx9Ukj\r\nuno\r\n");
    for (const int risposta : {base::RispostaNo, base::RispostaSi}) {
        SCOPED_TRACE(risposta);
        testsupport::writeBytes(platform::findExistingPath(file), rotto);
        auto f = dialogoConPagine(1, 0, 1);
        f->show();
        control<QRadioButton>(*f, "RadioGroup_EDI_2")->setChecked(true);  // txt (TeamSystem)
        base::statoMessaggi().UltimoErrore.clear();
        m_rec.clear();
        mostraPagina(*f, u"TabSheet6"_s);
        EXPECT_EQ(m_rec.texts().filter(u"Dati numerici errati"_s).size(), 1)
            << messaggi().toStdString();
        m_rec.clear();
        m_rec.answers = {risposta};
        control<QPushButton>(*f, "BitBtn8")->click();  // "Salva parametri"
        ASSERT_FALSE(m_rec.entries.empty());
        EXPECT_EQ(m_rec.entries.front().kind, base::RecordingPresenter::Kind::Question);
        EXPECT_TRUE(m_rec.entries.front().text.contains(u"non è stato letto per intero"_s))
            << messaggi().toStdString();
        const QByteArray dopo = readBytes(platform::findExistingPath(file));
        EXPECT_EQ(dopo == rotto, risposta == base::RispostaNo);
        // Once saved, the next save asks nothing.
        if (risposta == base::RispostaSi) {
            m_rec.clear();
            control<QPushButton>(*f, "BitBtn8")->click();
            EXPECT_EQ(m_rec.texts(), QStringList{MessaggioParametriExportSalvati()});
        }
    }
}

// Issue 106: an export reloaded the "Dati Esporta" grids from their file and dropped, without a
// word, the rows typed and not saved. Now it asks: "Si" saves them and exports with them, "No"
// exports with them unsaved, "Annulla" exports nothing; nothing typed leaves the page.
TEST_F(DialogoStampaInstallazione, Issue106_EsportaAsksAboutGridEditsNeverSavedAndKeepsThem)
{
    const QString file = NomeFileParametriExport(1);
    const QString traf = base::UnisciPercorso(base::CartellaScambioEspansa(), u"TRAF2000.txt"_s);
    struct Caso {
        int risposta;
        const char* traf;  ///< the company code the run writes; empty: no run
        bool salvati;
    };
    for (const Caso k :
         {Caso{base::RispostaSi, "   77", true}, Caso{base::RispostaNo, "   77", false},
          Caso{base::RispostaAnnulla, "", false}}) {
        SCOPED_TRACE(k.risposta);
        QFile::remove(platform::findExistingPath(traf));
        DatiGriglieExport g;
        (void)CaricaParametriExport(QString(), ContestoParametriExportCorrente(1), g);
        g.CodiceDitta = u"42"_s;
        ASSERT_TRUE(SalvaParametriExport(file, g).ok);
        const QByteArray prima = readBytes(platform::findExistingPath(file));
        auto f = dialogoConPagine(1, 0, 1);
        f->show();
        control<QRadioButton>(*f, "RadioGroup_EDI_2")->setChecked(true);  // txt (TeamSystem)
        mostraPagina(*f, u"TabSheet6"_s);
        auto* ditta = control<QLineEdit>(*f, "Edit_CodDitta");
        auto* iva = control<QTableWidget>(*f, "JvSg_Iva");
        ASSERT_EQ(ditta->text(), u"42"_s);
        ditta->setText(u"77"_s);
        ASSERT_TRUE(testsupport::digitaCella(iva, 0, 0, u"22"_s));
        ASSERT_TRUE(testsupport::digitaCella(iva, 0, 1, u"T22"_s));
        m_rec.clear();
        m_rec.answers = {k.risposta};
        control<QPushButton>(*f, "Button_Exp")->click();
        ASSERT_FALSE(m_rec.entries.empty());
        EXPECT_EQ(m_rec.entries.front().kind, base::RecordingPresenter::Kind::Question);
        EXPECT_EQ(m_rec.entries.front().text,
                  u"I parametri \"Export\" sono stati modificati e non salvati.\r\n"
                  u"Salvarli prima di esportare? (No: esporta con i dati mostrati senza "
                  u"salvarli)"_s);
        if (*k.traf) {
            EXPECT_EQ(readBytes(platform::findExistingPath(traf)).left(5), k.traf)
                << messaggi().toStdString();
        } else {
            EXPECT_FALSE(QFileInfo::exists(platform::findExistingPath(traf)));
        }
        const QByteArray dopo = readBytes(platform::findExistingPath(file));
        EXPECT_EQ(dopo != prima, k.salvati);
        EXPECT_EQ(dopo.contains("\r\nT22\r\n"), k.salvati);
        // What was typed stays on the page in every case.
        EXPECT_EQ(ditta->text(), u"77"_s);
        EXPECT_EQ(iva->item(0, 0)->text(), u"22"_s);
        EXPECT_EQ(iva->item(0, 1)->text(), u"T22"_s);
    }
}

// Issue 99: a bad additional-datum number met by a Datev export was reported as a bad number of
// the parameters' file.
TEST_F(DialogoStampaInstallazione, Issue99_ABadDatumNumberOfAnExportIsReportedAsSuch)
{
    DatiGriglieExport g;
    (void)CaricaParametriExport(QString(), ContestoParametriExportCorrente(1), g);
    g.DtExp[1][1] = u"x"_s;
    ASSERT_TRUE(platform::writeWholeFile(NomeFileParametriExport(1), BytesParametriExport(g)).ok);
    const QString atteso = u"Errore: Dati numerici errati -> Numero Dato Aggiuntivo [x]"_s;
    for (const bool pagine : {true, false}) {
        SCOPED_TRACE(pagine);
        auto f = pagine ? dialogoConPagine(1, 0, 1) : dialogo(1, 0, 1);
        control<QRadioButton>(*f, "RadioGroup_EDI_7")->setChecked(true);  // txt (Datev)
        m_rec.clear();
        // The same error again within three seconds is not shown twice.
        base::statoMessaggi().UltimoErrore.clear();
        control<QPushButton>(*f, "Button_Exp")->click();
        EXPECT_EQ(m_rec.texts().filter(u"Dati numerici errati"_s), QStringList{atteso})
            << messaggi().toStdString();
    }
}

// A Datev export over an export parameters' file read only in part said "Dati numerici errati"
// and then wrote the documents without the additional data the grids had lost. It now says that
// the file was not read whole and writes nothing, from the pages and from the file alike.
TEST_F(DialogoStampaInstallazione, Issue109_ADatevExportOverAParameterFileReadInPartWritesNothing)
{
    const QString file = NomeFileParametriExport(1);
    DatiGriglieExport g;
    (void)CaricaParametriExport(QString(), ContestoParametriExportCorrente(1), g);
    g.CodiceDitta = u"42"_s;
    g.Iva[1] = {u"22"_s, u"T22"_s};
    g.DtExp[1][1] = u"5"_s;
    const QByteArray intero = BytesParametriExport(g);
    const QByteArray conteggio = "ScNfilVx9Ukj\r\n1\r\n";
    ASSERT_TRUE(intero.contains(conteggio));
    QByteArray contoErrato = intero;
    contoErrato.replace(contoErrato.indexOf(conteggio), conteggio.size(),
                        "ScNfilVx9Ukj\r\nuno\r\n");
    g.DtExp[1][1] = u"5x"_s;
    const QByteArray datoErrato = BytesParametriExport(g);
    struct Caso {
        const char* nome;
        QByteArray bytes;
        bool esporta;
    };
    const std::vector<Caso> casi = {
        {"whole file", intero, true},
        {"a count that is no number", contoErrato, false},
        {"a datum number that is no number", datoErrato, false},
    };
    const QDir scambio(base::CartellaScambioEspansa());
    const QString rifiuto =
        u"Il file "_s + file + u" non è stato letto per intero: esportazione non effettuata"_s;
    for (const Caso& c : casi) {
        for (const bool pagine : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (pagine ? ", from the pages" : ", from the file"));
            for (const QString& f : scambio.entryList(QDir::Files))
                QFile::remove(scambio.filePath(f));
            testsupport::writeBytes(platform::findExistingPath(file), c.bytes);
            auto f = pagine ? dialogoConPagine(1, 0, 1) : dialogo(1, 0, 1);
            f->show();
            control<QRadioButton>(*f, "RadioGroup_EDI_7")->setChecked(true);  // txt (Datev)
            if (pagine)
                mostraPagina(*f, u"TabSheet7"_s);
            m_rec.clear();
            base::statoMessaggi().UltimoErrore.clear();
            control<QPushButton>(*f, "Button_Exp")->click();
            const QStringList scritti = scambio.entryList(QDir::Files);
            EXPECT_EQ(!scritti.isEmpty(), c.esporta) << scritti.join(u" | "_s).toStdString();
            EXPECT_EQ(m_rec.texts().filter(rifiuto).size(), c.esporta ? 0 : 1)
                << messaggi().toStdString();
            EXPECT_EQ(m_rec.texts().filter(u"esportato"_s).isEmpty(), !c.esporta)
                << messaggi().toStdString();
            // The file is left as it was.
            EXPECT_EQ(readBytes(platform::findExistingPath(file)), c.bytes);
        }
    }
}

// The company code is typed with 5 characters; a longer one the parameters' file holds was shown,
// exported and saved again cut to 5 without a word. It now stays whole.
TEST_F(DialogoStampaInstallazione, Issue109_ALongerCompanyCodeFromTheFileIsShownAndSavedWhole)
{
    const QString file = NomeFileParametriExport(1);
    DatiGriglieExport g;
    (void)CaricaParametriExport(QString(), ContestoParametriExportCorrente(1), g);
    g.CodiceDitta = u"1234567"_s;
    ASSERT_TRUE(SalvaParametriExport(file, g).ok);
    auto f = dialogoConPagine(1, 0, 1);
    f->show();
    control<QRadioButton>(*f, "RadioGroup_EDI_2")->setChecked(true);  // txt (TeamSystem)
    mostraPagina(*f, u"TabSheet6"_s);
    auto* ditta = control<QLineEdit>(*f, "Edit_CodDitta");
    EXPECT_EQ(ditta->text(), u"1234567"_s);
    auto* iva = control<QTableWidget>(*f, "JvSg_Iva");
    ASSERT_TRUE(testsupport::digitaCella(iva, 0, 0, u"22"_s));
    m_rec.clear();
    control<QPushButton>(*f, "BitBtn8")->click();  // "Salva parametri"
    EXPECT_EQ(m_rec.texts(), QStringList{MessaggioParametriExportSalvati()});
    DatiGriglieExport letto;
    (void)CaricaParametriExport(file, ContestoParametriExportCorrente(1), letto);
    EXPECT_EQ(letto.CodiceDitta, u"1234567"_s);
    // A code typed anew keeps to its 5 characters.
    ditta->setFocus();
    ditta->selectAll();
    QTest::keyClick(ditta, Qt::Key_Delete);
    QTest::keyClicks(ditta, u"ABCDEFGH"_s);
    EXPECT_EQ(ditta->text(), u"ABCDE"_s);
}

// An xml (Danea) export whose firm data file is there and does not read wrote the documents
// with an empty company after the read error; it now writes nothing and says why.
TEST_F(DialogoStampaInstallazione, Issue109_AnXmlExportWhoseFirmDataDoNotReadWritesNothing)
{
    const QString ditta = platform::findExistingPath(base::UnisciPercorso(
        base::cartelle().CartellaParametri, QString::fromUtf16(NomeFileDittaFE)));
    const QDir scambio(base::CartellaScambioEspansa());
    for (const bool leggibile : {true, false}) {
        SCOPED_TRACE(leggibile);
        for (const QString& f : scambio.entryList(QDir::Files))
            QFile::remove(scambio.filePath(f));
        if (!leggibile) {
            // A folder where the file should be: it is there and cannot be read.
            ASSERT_TRUE(QFile::remove(ditta));
            ASSERT_TRUE(QDir().mkpath(ditta));
        }
        auto f = dialogo(1, 0, 1);
        f->show();
        control<QRadioButton>(*f, "RadioGroup_EDI_1")->setChecked(true);  // xml (Danea)
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();
        control<QPushButton>(*f, "Button_Exp")->click();
        const QStringList scritti = scambio.entryList(QDir::Files);
        EXPECT_EQ(scritti.isEmpty(), !leggibile) << scritti.join(u" | "_s).toStdString();
        EXPECT_EQ(m_rec.texts()
                      .filter(u"Il file "_s + ditta +
                              u" non è stato letto per intero: esportazione non effettuata"_s)
                      .size(),
                  leggibile ? 0 : 1)
            << messaggi().toStdString();
    }
}
