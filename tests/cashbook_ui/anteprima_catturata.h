#pragma once

// The report preview caught instead of shown: the lines it would show and the report number.

#include "report/anteprima.h"

#include <QString>
#include <QStringList>

namespace cassatest {

/// While it lives, the preview keeps what it would show, joined, and the report number.
class AnteprimaCatturata {
public:
    AnteprimaCatturata()
    {
        report::statoAnteprima().mostraFinestra = [this] {
            testo = report::statoAnteprima().righe.join(u'\n');
            numero = report::statoAnteprima().numeroReport;
        };
    }
    ~AnteprimaCatturata() { report::statoAnteprima().mostraFinestra = {}; }
    AnteprimaCatturata(const AnteprimaCatturata&) = delete;
    AnteprimaCatturata& operator=(const AnteprimaCatturata&) = delete;

    QString testo;
    int numero = 0;
};

}  // namespace cassatest
