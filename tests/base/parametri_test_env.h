#pragma once

// Shared set-up of the tests of the parameter files and the settings files.

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace parametritest {

using namespace Qt::StringLiterals;

inline void writeLines(const QString& path, const QStringList& lines)
{
    ASSERT_TRUE(platform::writeTextLines(path, lines).ok) << path.toStdString();
}

inline QStringList readLines(const QString& path)
{
    QStringList lines;
    EXPECT_TRUE(platform::readTextLines(path, lines).ok) << path.toStdString();
    return lines;
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

/// Every unit state reset, the standard folders in a temporary folder, a recorder for
/// what the user would be shown, and the "Sv" digits drawn in turn from 0.
class AmbienteParametri : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::resetAllState();
        base::statoAvvio().StatoDInstall = 2;
        base::statoMultiutente().MaxUtenti = 100;
        base::statoLogIO().StartLogOk = false;
        base::statoFileParametri().cifraCasuale = [this] { return cifra++ % 10; };
        base::statoDate().oggiFisso = QDate(2024, 3, 15);

        const QString root = dir.path() + u'/';
        base::Cartelle& c = base::cartelle();
        c.CartellaBase = root;
        c.CartellaDati = root + u"Dati/"_s;
        c.CartellaDatiSys = root + u"Dati/Sys/"_s;
        c.CartellaAltri = root + u"Altri/"_s;
        c.CartellaTmp = root + u"Altri/Tmp/"_s;
        for (const QString& d : {c.CartellaDati, c.CartellaDatiSys, c.CartellaTmp})
            QDir().mkpath(d);
        base::ImpostaCartelleDaServer(root + u"Server/"_s);
        QDir().mkpath(c.CartellaServer);
    }

    QString sys(const QString& name) const { return base::cartelle().CartellaDatiSys + name; }
    QString server(const QString& name) const { return base::cartelle().CartellaServer + name; }
    QString dati(const QString& name) const { return base::cartelle().CartellaDati + name; }

    QTemporaryDir dir;
    base::RecordingPresenter rec;
    base::ScopedPresenter guard{&rec};
    int cifra = 0;
};

/// A value of the kind for line n, different on every line: texts "Testo n", integers n,
/// reals n,25, Booleans "1" when n is not a multiple of 3, inverted Booleans "1" when it is.
inline QString valoreDiProva(base::TipoRiga tipo, int n)
{
    using base::TipoRiga;
    switch (tipo) {
        case TipoRiga::Testo:
        case TipoRiga::Grezzo:
        case TipoRiga::Testo5:
        case TipoRiga::Carattere:
            return u"Testo "_s + QString::number(n);
        case TipoRiga::Intero:
        case TipoRiga::Cifre:
            return QString::number(n);
        case TipoRiga::Reale:
            return QString::number(n) + u",25"_s;
        case TipoRiga::RealeEsponente:
            return base::RealeInEsponente(n + 0.25);
        case TipoRiga::Bool:
        case TipoRiga::Uno:
            return n % 3 != 0 ? u"1"_s : QString();
        case TipoRiga::BoolNeg:
        case TipoRiga::UnoNeg:
            return n % 3 == 0 ? u"1"_s : QString();
        case TipoRiga::RealeSemplice:
            return QString::number(n);
        case TipoRiga::SpunteSN:
            return n % 2 == 0 ? u"SN"_s : u"NS"_s;
        case TipoRiga::FineDati:
        case TipoRiga::Blocco:
        case TipoRiga::Griglia:
        case TipoRiga::Gruppo:
            break;
    }
    return {};
}

/// A fixture file for a line table: valoreDiProva on every line.
inline QStringList fixtureDaTabella(std::span<const base::RigaParametri> tabella)
{
    QStringList righe;
    int n = 1;
    for (const base::RigaParametri& r : tabella) {
        for (int i = 0; i < r.righe; ++i, ++n)
            righe.append(valoreDiProva(r.tipo, n));
    }
    return righe;
}

/// Each given 1-based line of righe holds its text.
inline void controllaRighe(const QStringList& righe,
                           const std::vector<std::pair<int, QString>>& attese)
{
    for (const auto& [n, testo] : attese) {
        SCOPED_TRACE(n);
        EXPECT_EQ(righe.value(n - 1), testo);
    }
}

/// The lines, with the given 1-based lines replaced.
inline QStringList conRighe(QStringList righe, const std::vector<std::pair<int, QString>>& cambi)
{
    for (const auto& [n, testo] : cambi)
        righe[n - 1] = testo;
    return righe;
}

/// n empty lines.
inline QStringList emptyLines(int n)
{
    return QStringList(n, QString());
}

}  // namespace parametritest
