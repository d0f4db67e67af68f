#include "base/parametri_test_env.h"
#include "shell/dati_sistema.h"
#include "shell/pagine_dati_sistema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

class PagineDatiSistema : public parametritest::AmbienteParametri {};

QString nomeDi(std::u16string_view t)
{
    return QString::fromUtf16(t.data(), qsizetype(t.size()));
}

TEST_F(PagineDatiSistema, EveryPlainControlIsBoundToItsValueOnce)
{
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
        if (v.opzioni & shell::Libera)
            continue;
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
        if (l.impostazione.vuoto())
            continue;
        const QString nome = nomeDi(l.controllo);
        SCOPED_TRACE(nome.toStdString() + " " + std::to_string(l.indice));
        // The window colours go back to their defaults while custom colours are off.
        if (nome == u"PanelColoreChiaro" || nome == u"PanelColoreScuro")
            continue;
        shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
        ++n;
        const bool testo = l.valore.diTesto();
        const double numero = base::NumeroValore(l.valore, &v, l.indice) != 0 ? 0 : 1;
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
    EXPECT_GT(n, 50);
}

}  // namespace
