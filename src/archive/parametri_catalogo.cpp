#include "archive/parametri_catalogo.h"

#include "base/numeri.h"
#include "platform/text_file.h"

#include <QStringList>

namespace archive {

using namespace Qt::StringLiterals;

namespace {

// Lines: 1 view columns, 2 view font, 3 view rows, 4..8 view boxes up to Prezzo 2,
// 9 print columns, 10 print font, 11..15 print boxes up to Prezzo 2, 16..18 view Prezzo 3..5,
// 19..21 print Prezzo 3..5, 22..41 blank, 42 "#FineDati#".
struct Voce {
    int* numero = nullptr;
    bool* casella = nullptr;
};

std::array<Voce, 21> voci(ParametriCatalogo& p)
{
    auto& v = p.CampiVista;
    auto& s = p.CampiStampa;
    return {{{&p.ColonneVista},  {&p.CarattereVista},  {&p.RigheVista},  {nullptr, &v[0]},
             {nullptr, &v[1]},   {nullptr, &v[2]},     {nullptr, &v[3]}, {nullptr, &v[4]},
             {&p.ColonneStampa}, {&p.CarattereStampa}, {nullptr, &s[0]}, {nullptr, &s[1]},
             {nullptr, &s[2]},   {nullptr, &s[3]},     {nullptr, &s[4]}, {nullptr, &v[5]},
             {nullptr, &v[6]},   {nullptr, &v[7]},     {nullptr, &s[5]}, {nullptr, &s[6]},
             {nullptr, &s[7]}}};
}

}  // namespace

ParametriCatalogo LeggiParametriCatalogo(QByteArrayView bytes, bool& errato)
{
    ParametriCatalogo p;
    const QStringList righe = platform::splitCp1252Lines(bytes);
    const auto tabella = voci(p);
    for (std::size_t i = 0; i < tabella.size(); ++i) {
        const QString riga = qsizetype(i) < righe.size() ? righe[qsizetype(i)] : QString();
        const int valore = riga.trimmed().isEmpty() ? 0 : base::TestoInInteroErr(riga, errato);
        if (tabella[i].numero)
            *tabella[i].numero = valore;
        else
            *tabella[i].casella = valore > 0;
    }
    return p;
}

QByteArray BytesParametriCatalogo(const ParametriCatalogo& p)
{
    ParametriCatalogo copia = p;
    QStringList righe;
    for (const Voce& v : voci(copia))
        righe << (v.numero ? QString::number(*v.numero) : (*v.casella ? u"1"_s : QString()));
    for (int i = 0; i < 20; ++i)
        righe << u" "_s;
    righe << u"#FineDati#"_s;
    return platform::joinCp1252Lines(righe);
}

}  // namespace archive
