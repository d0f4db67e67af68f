/*
 * Builds, for the monthly-sheet benchmarks, a temporary data folder with its subfolders and points
 * the global folder settings at it. It fixes today's date, writes a one-account list and two
 * movement codes, and makes account 1 active for March 2024. It then writes that month's file with
 * the requested number of movements. The guard is declared after rec, so messages go to the
 * recorder while Dati lives and the guard is released before the recorder.
 */
#pragma once

// A data folder with account 01 "Cassa" and a March 2024 month of n movements, for the
// monthly sheet benchmarks.
#include "base/cartelle.h"
#include "base/date.h"
#include "base/presenter.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace benchdati {

struct Dati {
    QTemporaryDir dir;
    base::RecordingPresenter rec;
    base::ScopedPresenter guard{&rec};

    explicit Dati(int movimenti)
    {
        using namespace Qt::StringLiterals;
        const QString root = dir.path() + u'/';
        for (const char* sub : {"Dati/Sys", "Conti", "PrimaNota", "Param"})
            QDir().mkpath(root + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaDati = root + u"Dati/"_s;
        c.CartellaDatiSys = root + u"Dati/Sys/"_s;
        c.CartellaContiPN = root + u"Conti/"_s;
        c.CartellaPrimaNota = root + u"PrimaNota/"_s;
        c.CartellaParametri = root + u"Param/"_s;
        // A fixed today gives date-dependent code the same day on every run.
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        QFile conti(c.CartellaContiPN + u"Conti.Dat"_s);
        (void)conti.open(QIODevice::WriteOnly);
        conti.write("CS001\r\nCassa\r\n");
        conti.close();
        QFile codici(c.CartellaContiPN + u"CodCassa.cmv"_s);
        (void)codici.open(QIODevice::WriteOnly);
        codici.write("E0001\r\nIncassi\r\nU0002\r\nSpese\r\n");
        codici.close();
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        cashbook::statoContoAttivo().MeseAttivo = 3;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
        QByteArray mese;
        // The date argument is day + 35 * month + 500 * year, with the day cycling 1 to 28; for i
        // = 0 it is 1 + 105 + 1012000 = 1012106. Every third movement uses E0001, the others
        // U0002.
        for (int i = 0; i < movimenti; ++i)
            mese += cashbook::formatMovement(1 + i % 28 + 35 * 3 + 500 * 2024, 10.5 + i,
                                             u"Movimento numero %1"_s.arg(i),
                                             i % 3 == 0 ? u"E0001"_s : u"U0002"_s, 1000 + i);
        // Month 3 and year 2024 match the active month and year set above.
        QFile f(cashbook::NomeFileMese(3, 2024));
        (void)f.open(QIODevice::WriteOnly);
        f.write(mese);
    }
};

}  // namespace benchdati
