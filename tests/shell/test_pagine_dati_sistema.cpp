/*
 * Tests the tables and rules behind the system-data dialog. VociDatSys lists each control with its
 * page, type, options and the tick box it follows, and LegamiDatSys binds controls to setting
 * values that ValoriDaImpostazioni reads and ControlliInImpostazioni writes back. Other tests
 * cover the search index built from the captions, the enable and visibility rules computed from
 * tick states, the default and browse folder buttons, hints taken from the RTF help files, and the
 * page tree with its width. The fixture comes from parametritest::AmbienteParametri.
 */
#include "base/date.h"
#include "base/parametri_test_env.h"
#include "base/percorsi_condivisi.h"
#include "shell/dati_sistema.h"
#include "shell/pagine_dati_sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

class PagineDatiSistema : public parametritest::AmbienteParametri {};

QString nomeDi(std::u16string_view t)
{
    // The view is converted with its explicit length, so the tables need no terminating zero.
    return QString::fromUtf16(t.data(), qsizetype(t.size()));
}

TEST_F(PagineDatiSistema, EveryPlainControlIsBoundToItsValueOnce)
{
    // Collects the names already checked, so a plain control listed twice fails its insert.
    std::set<QString> visti;
    for (const shell::VoceDatSys& v : shell::VociDatSys()) {
        SCOPED_TRACE(nomeDi(v.nome).toStdString());
        EXPECT_TRUE(shell::CodicePaginaValido(v.pagina));
        // The tick box a control follows is a control of the list.
        if (!v.se.empty()) {
            EXPECT_TRUE(std::any_of(shell::VociDatSys().begin(), shell::VociDatSys().end(),
                                    [&](const shell::VoceDatSys& c) {
                                        return c.nome == v.se &&
                                               c.tipo == shell::TipoVoceDatSys::Casella;
                                    }));
        }
        // Controls marked Libera are left out of the binding check.
        if (v.opzioni & shell::Libera)
            continue;
        // Only these six types must have a binding; any other type is not checked.
        switch (v.tipo) {
            case shell::TipoVoceDatSys::Casella:
            case shell::TipoVoceDatSys::Numero:
            case shell::TipoVoceDatSys::Testo:
            case shell::TipoVoceDatSys::Gruppo:
            case shell::TipoVoceDatSys::Scelta:
            case shell::TipoVoceDatSys::Colore:
                EXPECT_NE(shell::LegameControllo(nomeDi(v.nome)), nullptr);
                EXPECT_TRUE(visti.insert(nomeDi(v.nome)).second);
                break;
            default:
                break;
        }
    }
    std::set<QString> legati;
    // A control name may appear in at most one binding; bindings with an empty control name are
    // not counted.
    for (const shell::LegameDatSys& l : shell::LegamiDatSys()) {
        if (!l.controllo.empty()) {
            EXPECT_TRUE(legati.insert(nomeDi(l.controllo)).second)
                << nomeDi(l.controllo).toStdString();
        }
    }
    EXPECT_EQ(shell::LegameControllo(u"NessunControllo"), nullptr);
}

// Each value bound to a setting reaches it and comes back from it unchanged.
TEST_F(PagineDatiSistema, EveryBoundValueGoesToItsSettingAndBack)
{
    int n = 0;
    for (const shell::LegameDatSys& l : shell::LegamiDatSys()) {
        // Bindings that reach no setting have nothing to round-trip.
        if (l.impostazione.vuoto())
            continue;
        const QString nome = nomeDi(l.controllo);
        SCOPED_TRACE(nome.toStdString() + " " + std::to_string(l.indice));
        // The window colours go back to their defaults while custom colours are off.
        if (nome == u"PanelColoreChiaro" || nome == u"PanelColoreScuro")
            continue;
        // Values are read fresh on each pass, so only the one value under test differs from the
        // stored settings.
        shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
        ++n;
        const bool testo = l.valore.diTesto();
        // The number written is the opposite of the current one, 0 when it is non-zero and 1
        // otherwise, so a round trip that changes nothing still fails.
        const double numero = base::NumeroValore(l.valore, &v, l.indice) != 0 ? 0 : 1;
        // The text includes the pass number, so two bindings cannot pass by sharing one stored
        // text.
        const QString scritto = u"Valore "_s + QString::number(n);
        if (testo)
            base::ImpostaTestoValore(l.valore, &v, l.indice, scritto);
        else
            base::ImpostaNumeroValore(l.valore, &v, l.indice, numero);
        shell::ControlliInImpostazioni(v);
        const shell::ValoriDatSys letti = shell::ValoriDaImpostazioni();
        if (testo)
            EXPECT_EQ(base::TestoValore(l.valore, &letti, l.indice), scritto);
        else
            EXPECT_EQ(base::NumeroValore(l.valore, &letti, l.indice), numero);
    }
    // Guards against the table shrinking or the skip conditions swallowing most bindings.
    EXPECT_GT(n, 50);
}

}  // namespace

namespace {

TEST_F(PagineDatiSistema, TheSearchListsFramesGroupsAndCaptionsInPageOrder)
{
    const std::vector<shell::VoceIndiceDatSys> voci = shell::VociIndiceDatSys();
    const auto trova = [&](const QString& didascalia) {
        return std::find_if(voci.begin(), voci.end(), [&](const shell::VoceIndiceDatSys& v) {
            return v.didascalia == didascalia;
        });
    };
    struct Caso {
        QString didascalia;
        QString controllo;
        int codice;
    };
    // Each caption maps to the control it labels and the code of its page; a frame caption has no
    // control, and a group box caption keeps its surrounding blanks.
    for (const Caso& c : std::vector<Caso>{
             {u"Arrotondamento, cifre decimali, precisione"_s, QString(), 31},
             {u" Salvare "_s, u"GroupBoxSalvare"_s, 50},
             {u"Codice identificativo utente"_s, u"LabelSpinEditPostazione"_s, 40},
             {u"Margini testo nelle celle:"_s, u"LabelMargini"_s, 92},
             {u"Effettuare il salvataggio dei dati"_s, u"CheckBoxSalvataggio"_s, 50},
         }) {
        SCOPED_TRACE(c.didascalia.toStdString());
        const auto it = trova(c.didascalia);
        ASSERT_NE(it, voci.end());
        EXPECT_EQ(it->controllo, c.controllo);
        EXPECT_EQ(it->codice, c.codice);
    }
    // A radio group by its title and items; hidden companions and plain notes not at all.
    EXPECT_NE(trova(shell::DidascaliaGruppo(u"Separatore delle migliaia"_s,
                                            {u"punto"_s, u"spazio"_s, u"niente"_s})),
              voci.end());
    EXPECT_EQ(trova(u"dx"_s), voci.end());
    EXPECT_EQ(trova(u"Nome"_s), voci.end());
    // Entries are ordered by the position of their page code in CodiciPagine.
    EXPECT_TRUE(std::is_sorted(voci.begin(), voci.end(), [](const auto& a, const auto& b) {
        return std::find(shell::CodiciPagine.begin(), shell::CodiciPagine.end(), a.codice) <
               std::find(shell::CodiciPagine.begin(), shell::CodiciPagine.end(), b.codice);
    }));
}

TEST_F(PagineDatiSistema, RulesFollowTheTickBoxesTheModeAndTheLastBackups)
{
    std::set<QString> spuntate{u"CheckBoxCartella2"_s, u"CheckBoxColoriFinestre"_s};
    // StatiVociDatSys asks this lambda whether a named tick box is ticked; any name outside the
    // set counts as unticked.
    const auto spuntata = [&](const QString& n) { return spuntate.count(n) > 0; };
    shell::ValoriDatSys v;
    // The first two folders have a last backup date and the third has none; only CheckBoxCartella2
    // is ticked, so only DateTimePicker2 is shown.
    v.UltimoSalvataggio = {20240101, 20240101, 0};
    const auto stato = [&](const QString& nome, bool multi = false) {
        std::vector<std::pair<bool, bool>> s;
        // One control may be governed by several rules, so every matching entry is kept in order;
        // ComboBoxScala has two, each a pair of si and soloAttiva.
        for (const shell::StatoVoceDatSys& x : shell::StatiVociDatSys(spuntata, v, multi, false))
            if (x.nome == nome)
                s.push_back({x.si, x.soloAttiva});
        return s;
    };
    using S = std::vector<std::pair<bool, bool>>;
    // The light window colour panel is on because CheckBoxColoriFinestre is ticked.
    EXPECT_EQ(stato(u"PanelColoreChiaro"_s), (S{{true, false}}));
    EXPECT_EQ(stato(u"SpinEditOra"_s), (S{{false, false}}));
    EXPECT_EQ(stato(u"ButtonAltreCartelleDefault"_s), (S{{true, false}}));
    EXPECT_EQ(stato(u"GroupBoxCartelle"_s), (S{{false, true}}));
    EXPECT_EQ(stato(u"ComboBoxScala"_s), (S{{false, true}, {false, false}}));
    EXPECT_EQ(stato(u"EditFattoreScalaPdf"_s), (S{{false, false}}));
    // EditNomePostazione is on only in multi mode, the third argument.
    EXPECT_EQ(stato(u"EditNomePostazione"_s, true), (S{{true, true}}));
    EXPECT_EQ(stato(u"LabelUtentiCollegati"_s), (S{{false, false}}));
    // Only a ticked folder with a last backup shows its date; any ticked folder the days.
    EXPECT_EQ(stato(u"DateTimePicker1"_s), (S{{false, false}}));
    EXPECT_EQ(stato(u"DateTimePicker2"_s), (S{{true, false}}));
    EXPECT_EQ(stato(u"LabelGiorni"_s), (S{{true, false}}));
    EXPECT_EQ(stato(u"CheckBoxAnnoDueCifre"_s), (S{{false, false}}));

    // With this set ComboBoxScala's first rule and EditFattoreScalaPdf turn on,
    // ButtonAltreCartelleDefault turns off, and LabelGiorni goes off because no folder tick box
    // remains.
    spuntate = {u"CheckBoxModifica"_s, u"CheckBoxComandiRiservati"_s, u"CheckBoxCartelleDefault"_s};
    EXPECT_EQ(stato(u"ComboBoxScala"_s), (S{{true, true}, {false, false}}));
    EXPECT_EQ(stato(u"EditFattoreScalaPdf"_s), (S{{true, false}}));
    EXPECT_EQ(stato(u"BitBtnRipristina"_s), (S{{true, false}}));
    EXPECT_EQ(stato(u"ButtonAltreCartelleDefault"_s), (S{{false, false}}));
    EXPECT_EQ(stato(u"LabelGiorni"_s), (S{{false, false}}));
}

TEST_F(PagineDatiSistema, FolderButtonsFillTheirFieldsFromTheServerFolder)
{
    // Only the server folder field has text; every other field reads as empty.
    const std::map<QString, QString> testi{{u"EditCartellaServer"_s, u"/srv/dati"_s}};
    const auto testo = [&](const QString& n) {
        const auto it = testi.find(n);
        return it == testi.end() ? QString() : it->second;
    };
    using T = std::vector<std::pair<QString, QString>>;
    // The default buttons fill their field with a fixed name whatever the server folder holds.
    EXPECT_EQ(shell::TestiPulsanteDatSys(u"ButtonServerDefault"_s, testo),
              (T{{u"EditCartellaServer"_s, u".Archivi"_s}}));
    EXPECT_EQ(shell::TestiPulsanteDatSys(u"DefaultSalvataggio2"_s, testo),
              (T{{u"EditCartellaSalvataggio2"_s, u".Salva2"_s}}));
    // This button fills two fields: the first copies the server folder text, the second gets what
    // ButtonScambioServer gives.
    const T altre = shell::TestiPulsanteDatSys(u"ButtonAltreCartelleDefault"_s, testo);
    ASSERT_EQ(altre.size(), 2u);
    EXPECT_EQ(altre[0], (std::pair{u"EditCartellaPrimaNota"_s, u"/srv/dati"_s}));
    EXPECT_EQ(altre[1], shell::TestiPulsanteDatSys(u"ButtonScambioServer"_s, testo).at(0));
    EXPECT_EQ(altre[1].first, u"EditCartellaScambio"_s);
    // A button with no folder field yields no texts.
    EXPECT_TRUE(shell::TestiPulsanteDatSys(u"ButtonColoriDefault"_s, testo).empty());

    struct Caso {
        QString pulsante;
        bool multi;
        QString edit;
        QString titolo;
        bool relativa;
    };
    // The server browse title depends on multi mode; the server and exchange folders are chosen
    // relative and the backup folder is not; a non-browse button gives empty fields.
    for (const Caso& c : std::vector<Caso>{
             {u"Sfoglia_EditCartellaServer"_s, true, u"EditCartellaServer"_s, u"Cartella Server"_s,
              true},
             {u"Sfoglia_EditCartellaServer"_s, false, u"EditCartellaServer"_s, u"Cartella Dati"_s,
              true},
             {u"Sfoglia_EditCartellaScambio"_s, false, u"EditCartellaScambio"_s,
              u"Cartella di scambio"_s, true},
             {u"SfogliaSalvataggio3"_s, false, u"EditCartellaSalvataggio3"_s,
              u"Terza directory di salvataggio"_s, false},
             {u"ButtonServerDefault"_s, false, QString(), QString(), false},
         }) {
        SCOPED_TRACE(c.pulsante.toStdString());
        const shell::SceltaCartellaDatSys s = shell::SceltaCartellaPulsante(c.pulsante, c.multi);
        EXPECT_EQ(s.edit, c.edit);
        EXPECT_EQ(s.titolo, c.titolo);
        EXPECT_EQ(s.relativa, c.relativa);
    }
}

TEST_F(PagineDatiSistema, AHintIsTheHelpTextsFirstLineWhenItHasMore)
{
    const auto scrivi = [](int tag, const QByteArray& rtf) {
        const QString percorso = base::PercorsoRtfHelp(u"FormDatSys"_s, tag);
        // The help folder may not exist yet in the test environment, so it is created first.
        QDir().mkpath(QFileInfo(percorso).path());
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    };
    scrivi(9001, "{\\rtf1\\ansi Stampa la data\\par di oggi\\par}");
    scrivi(9002, "{\\rtf1\\ansi Una riga sola}");
    scrivi(9003, "non rtf\r\nseconda");
    scrivi(9004, "{\\rtf1\\ansi Prima\\line seconda}");
    // The hint is the first line followed by a section sign and the tag, given only when there is
    // more than one line; both par and line break it.
    EXPECT_EQ(shell::SuggerimentoHelpDatSys(9001), u"Stampa la data §9001"_s);
    EXPECT_EQ(shell::SuggerimentoHelpDatSys(9002), QString());
    // A file that is not RTF gives no hint even with two text lines, and a missing file gives none
    // either.
    EXPECT_EQ(shell::SuggerimentoHelpDatSys(9003), QString());
    EXPECT_EQ(shell::SuggerimentoHelpDatSys(9004), u"Prima §9004"_s);
    EXPECT_EQ(shell::SuggerimentoHelpDatSys(9999), QString());
}

TEST_F(PagineDatiSistema, TheTreeComesInOrderWithItsParentsAndKeepsItsWidthInBounds)
{
    int selezionato = 0;
    // selezionato is an out parameter that receives the code of the node to select.
    const std::vector<shell::NodoAlbero> nodi = shell::NodiAlberoPagine(0, selezionato);
    ASSERT_FALSE(nodi.empty());
    EXPECT_EQ(nodi[0].padre, -1);
    std::set<int> codici;
    for (std::size_t i = 0; i < nodi.size(); ++i) {
        // Every parent comes before its child, so the tree can be built in one pass; only the
        // first node is a root.
        EXPECT_LT(nodi[i].padre, int(i));
        codici.insert(nodi[i].codice);
    }
    for (int c : shell::CodiciPagine)
        EXPECT_TRUE(codici.count(c)) << c;
    EXPECT_TRUE(codici.count(selezionato));

    // Worked numbers: 800 / 4 - 11 = 189 as the lower bound, 800 / 2 = 400 as the upper bound, and
    // 200 / 4 - 11 = 39 raised to 80.
    EXPECT_EQ(shell::LarghezzaAlberoDatSys(800, 0, 150), 189);  // at least a quarter less 11
    EXPECT_EQ(shell::LarghezzaAlberoDatSys(800, 250, 150), 250);
    EXPECT_EQ(shell::LarghezzaAlberoDatSys(800, 600, 150), 400);  // at most a half
    EXPECT_EQ(shell::LarghezzaAlberoDatSys(200, 0, 10), 80);      // never below 80
    // ChiaveData takes day, month and year in that order, and DataDaChiave turns the key back into
    // the same date.
    EXPECT_EQ(shell::DataDaChiave(base::ChiaveData(4, 10, 2008)), QDate(2008, 10, 4));
}

}  // namespace
