#pragma once

// The walk data written into a folder by the dati_prova program beside the tests.

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace testsupport {

struct DatiProva {
    bool ok = false;
    int anno = 0;    ///< the data's working year, as the program reports it
    QString errore;  ///< what the program said when it failed
};

/// Runs dati_prova on base, as a user following the README would.
inline DatiProva scriviDatiProva(const QString& base)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dati_prova"), {base});
    DatiProva d;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        d.errore = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return d;
    }
    d.ok = true;
    const QRegularExpressionMatch anno = QRegularExpression(QStringLiteral("\\(anno (\\d{4})\\)"))
                                             .match(QString::fromUtf8(p.readAllStandardOutput()));
    d.anno = anno.hasMatch() ? anno.captured(1).toInt() : 0;
    return d;
}

}  // namespace testsupport
