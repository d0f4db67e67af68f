// The hints of the cash book's registration windows as a user meets them in the running
// program: a control shows a hint only where the window's design gives it one, with that text.

#include "support/programma_dati_prova.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the hint tests: Tabella pairs an object name with the hint it must show, and an
// empty text means the control must show none.
class SuggerimentiCassa : public testsupport::ProgrammaDatiProva {
protected:
    using Tabella = std::vector<std::pair<QString, QString>>;

    /// Every control of w that shows a hint, by object name (its class when it has none).
    static std::map<QString, QString> suggerimenti(const QWidget& w)
    {
        // Keys are object names, or the class name for unnamed controls, so two unnamed controls
        // of one class share a single entry and the later one found overwrites the earlier.
        std::map<QString, QString> out;
        // findChildren searches recursively, so controls nested in pages and group boxes count
        // too; controls with an empty tooltip are left out.
        for (const QWidget* c : w.findChildren<QWidget*>())
            if (!c->toolTip().isEmpty())
                out[c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className())
                                              : c->objectName()] = c->toolTip();
        return out;
    }

    /// The hints seen against the table: each named control has its hint (none where the
    /// table's is empty), and no control outside the table has one.
    static void confronta(const std::map<QString, QString>& visti, const Tabella& attesi,
                          const char* stato)
    {
        SCOPED_TRACE(stato);
        // resto starts as a copy of every hint seen; each name in the table is erased whether it
        // matched or not, so whatever is left is a hint on a control the table never names.
        std::map<QString, QString> resto = visti;
        for (const auto& [nome, testo] : attesi) {
            const auto it = visti.find(nome);
            // A name with no entry in visti compares as an empty QString, so a table entry of {}
            // passes exactly when that control shows no hint; toStdString gives readable failure
            // output.
            EXPECT_EQ((it == visti.end() ? QString() : it->second).toStdString(),
                      testo.toStdString())
                << nome.toStdString();
            resto.erase(nome);
        }
        for (const auto& [nome, testo] : resto)
            ADD_FAILURE() << nome.toStdString() << " shows the hint " << testo.toStdString();
    }
};

// The paste button, the calculator and the second payment line showed hints of their own.
TEST_F(SuggerimentiCassa, Issue98_TheSeveralAccountsWindowShowsOnlyTheHintsOfItsDesign)
{
    // Kept in one variable because LabelC1i carries this text in both states, and LabelB1i takes
    // it on after the switch.
    const QString assegna = u"Assegna l'importo"_s;
    Tabella attesi = {
        {u"DateTimePickerT1"_s, u"Data"_s},
        {u"EditT2"_s, u"Riferimento"_s},
        {u"EditT1"_s, u"Tipo Operazione"_s},
        {u"CheckBox2"_s, u"Se riportare solo riferimento e tipo nell'annotazione della P.N."_s},
        {u"EditA1"_s, u"Imponibile"_s},
        {u"EditB1"_s, u"Imposta"_s},
        {u"EditC1"_s, u"Importo totale"_s},
        {u"EditD1"_s, u"Importo acconto"_s},
        {u"EditE1"_s, u"Importo a saldo"_s},
        {u"EditB0"_s, u"Percentuale IVA"_s},
        {u"LabelC1i"_s, assegna},
        {u"DateTimePickerD1"_s, u"Data Pagamento"_s},
        {u"CheckBoxPagD1"_s, u"Indica se aggiornare il conto Incassi/Pagamenti"_s},
        {u"BitBtn1"_s, u"Effettua le registrazioni di prima nota"_s},
        {u"Button_ae"_s, u"Aggiorna l'Elenco delle registrazioni con quella attuale"_s},
        {u"SpinEdit1"_s, u"Anno  Riepilogo"_s},
        {u"DateTimePickerE1"_s, {}},
        {u"CheckBoxPagE1"_s, {}},
        {u"Button_Inc"_s, {}},
        {u"Button_Inz"_s, {}},
        {u"Button_Azz"_s, {}},
        {u"Button_Sav"_s, {}},
        {u"JvXPButton2"_s, {}},
        {u"CheckBox_iniz"_s, {}},
        {u"BitBtn2"_s, {}},
        {u"BitBtn3"_s, {}},
        {u"BitBtn4"_s, {}},
        {u"CheckBox1"_s, {}},
        {u"CheckBox_succ"_s, {}},
        {u"Button_calc"_s, {}},
        {u"JvXPButton1"_s, {}},
        {u"LabelB1i"_s, {}},
        {u"LabelD1i"_s, {}},
        {u"LabelE1i"_s, {}},
        {u"LabelD1d"_s, {}},
        {u"LabelE1d"_s, {}},
    };
    // Adds four entries per row letter, twenty in all; row C, for instance, gives EditC2 and
    // SpeedButtonC1 with hints, and CheckBoxC1 and ComboBoxC1 with none.
    for (const QChar riga : u"ABCDE"_s) {
        attesi.push_back({u"Edit"_s + riga + u'2', u"Codice movimento"_s});
        attesi.push_back({u"SpeedButton"_s + riga + u'1', u"Elenco codici movimento"_s});
        attesi.push_back({u"CheckBox"_s + riga + u'1', {}});
        attesi.push_back({u"ComboBox"_s + riga + u'1', {}});
    }
    std::map<QString, QString> documenti;
    std::map<QString, QString> contropartite;
    bool calcolatrice = false;
    // Takes two snapshots of the same window: one as it opens, and one after RadioGroup1_2 is
    // clicked, each compared later against its own expected table.
    quandoAperta(u"FormRegMultipla"_s, [&](QWidget& w) {
        documenti = suggerimenti(w);
        calcolatrice = w.findChild<QPushButton*>(u"Button_calc"_s)->isEnabled();
        w.findChild<QAbstractButton*>(u"RadioGroup1_2"_s)->click();
        contropartite = suggerimenti(w);
        chiudi(w);
    });
    comando(u"RegMultipla1"_s);

    EXPECT_TRUE(calcolatrice) << "the program's calculator is installed";
    confronta(documenti, attesi, "Documenti");
    // Changes the table in place, so the second comparison differs from the first only in
    // LabelB1i's hint.
    for (auto& [nome, testo] : attesi)
        if (nome == u"LabelB1i"_s)
            testo = assegna;
    confronta(contropartite, attesi, "Contropartite");
    EXPECT_TRUE(altre.isEmpty()) << altre.join(u" | "_s).toStdString();
}

// The move, column-paste and continue-search buttons showed hints the design does not give.
TEST_F(SuggerimentiCassa, Issue98_TheStandardRegistrationsTableShowsNoHint)
{
    // All 17 controls are expected to show no hint, so a hint on any of them fails the first loop
    // of confronta, and a hint anywhere else fails the second.
    Tabella attesi;
    for (const char16_t* nome :
         {u"Edit_Cerca", u"SpeedButton_Cerca", u"ComboBox_Ric", u"JvXPButton_Ric", u"StringGrid1",
          u"BitBtn3", u"Button1", u"BitBtn6", u"Button_Canc", u"BitBtn4", u"Button_IncCol",
          u"Button_azz", u"JvXPButton_su", u"JvXPButton_giu", u"Button_Ordina", u"BitBtn1",
          u"BitBtn2"})
        attesi.push_back({QString::fromUtf16(nome), {}});
    std::map<QString, QString> consultazione;
    std::map<QString, QString> modifica;
    bool aperta = false;
    quandoAperta(u"FormpScheda"_s, [&](QWidget& scheda) {
        // Registered inside the outer handler and before ToolButton16 is clicked, so it is in
        // place if that click opens the table window; the first snapshot is taken before Button1
        // is clicked and the second after.
        quandoAperta(u"FormTabSch"_s, [&](QWidget& w) {
            aperta = true;
            consultazione = suggerimenti(w);
            w.findChild<QPushButton*>(u"Button1"_s)->click();
            modifica = suggerimenti(w);
            w.findChild<QPushButton*>(u"BitBtn2"_s)->click();
        });
        scheda.findChild<QAbstractButton*>(u"ToolButton16"_s)->click();
        chiudi(scheda);
    });
    comando(u"Meseatt1"_s);

    // Without this check, a window that never opened would leave both maps empty, and confronta
    // would pass, because every expected hint here is empty.
    ASSERT_TRUE(aperta);
    confronta(consultazione, attesi, "view mode");
    confronta(modifica, attesi, "edit mode");
    EXPECT_TRUE(altre.isEmpty()) << altre.join(u" | "_s).toStdString();
}

}  // namespace
