#include "docprint/dialogo_stampa.h"

#include "cashbook/registrazioni_documento.h"

#include <QDate>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace docprint {

namespace {

bool listaAttiva(const OpzioniStampaDocumenti& o)
{
    return o.soloNumeri && !o.listaNumeri.trimmed().isEmpty();
}

QString valorePN(QString v)
{
    QString r;
    r.reserve(v.size());
    for (QChar c : v) {
        if (c.unicode() < 32)
            continue;
        r.append(c == u'|' ? u' ' : c);
    }
    return r;
}

}  // namespace

bool FiltroPeriodo(const OpzioniStampaDocumenti& o)
{
    return o.periodo > 0 || listaAttiva(o);
}

IntervalloStampa IntervalloDocumenti(const OpzioniStampaDocumenti& o)
{
    IntervalloStampa r;
    if (FiltroPeriodo(o)) {
        if (o.soloNumeri) {
            r.primo = o.ultimoDocumento;
            r.ultimo = 1;
            const QStringList parti = o.listaNumeri.split(u' ', Qt::SkipEmptyParts);
            for (const QString& p : parti) {
                bool ok = false;
                int n = p.trimmed().toInt(&ok);
                if (!ok)
                    n = 0;
                if (n > 0 && n < r.primo)
                    r.primo = n;
                if (n > r.ultimo)
                    r.ultimo = n;
            }
        } else {
            r.primo = 1;
            r.ultimo = o.ultimoDocumento;
        }
    } else if (o.unSoloDocumento) {
        r.primo = r.ultimo = o.numero;
    } else {
        r.primo = o.daNumero;
        r.ultimo = o.aNumero;
    }
    return r;
}

bool NumeroInLista(const OpzioniStampaDocumenti& o, int n)
{
    if (!o.soloNumeri)
        return true;
    const QString lista = u" "_s + o.listaNumeri + u" "_s;
    return lista.contains(u" "_s + QString::number(n) + u" "_s);
}

bool DocumentoNelPeriodo(const OpzioniStampaDocumenti& o, int giorno, int mese, int anno,
                         const QString& oggi)
{
    if (!FiltroPeriodo(o) || o.periodo <= 0 || o.periodo == 17)
        return true;
    if (o.periodo >= 1 && o.periodo <= 12)
        return mese == o.periodo;
    if (o.periodo >= 13 && o.periodo <= 16) {
        const int primo = (o.periodo - 13) * 3 + 1;
        return mese >= primo && mese <= primo + 2;
    }
    if (o.periodo >= 18 && o.periodo <= 22) {
        const QDate lavoro = QDate::fromString(oggi, u"dd/MM/yyyy"_s);
        if (!lavoro.isValid())
            return false;
        const QDate d = lavoro.addDays(o.periodo - 20);
        return d.day() == giorno && d.month() == mese && d.year() == anno;
    }
    return true;
}

RegistrazioniPN RigheRegistrazioniPN(const QString& testo)
{
    QString t = testo;
    if (cashbook::ParametriRegDocVuoti(t))
        t = TestoRegistrazioniDefault.toString();
    t = cashbook::RiordinaParametriRegDoc(t, false);
    const QStringList campi = t.split(u'|');
    RegistrazioniPN r;
    for (int i = 0; i < 3; ++i) {
        auto campo = [&](int k) { return 3 * i + k < campi.size() ? campi[3 * i + k] : QString(); };
        r[i].attiva = campo(0).trimmed().toUpper() == u"S"_s;
        r[i].conto = campo(1).trimmed();
        r[i].codice = campo(2).trimmed();
    }
    return r;
}

QString TestoRegistrazioni(const RegistrazioniPN& righe)
{
    QString t;
    for (const RigaRegistrazionePN& r : righe) {
        t += (r.attiva ? u"S"_s : u"N"_s) + u'|';
        t += valorePN(r.conto) + u'|';
        t += valorePN(r.codice) + u'|';
    }
    return t;
}

QString TestoRegistrazioniDaLeggere(const QString& testata, const QString& condiviso)
{
    if (testata.contains(u'|') && testata.count(u'|') != testata.size())
        return testata;
    if (!condiviso.isEmpty())
        return condiviso;
    return TestoRegistrazioniDefault.toString();
}

bool RegistrazioniComplete(const RegistrazioniPN& righe)
{
    bool una = false;
    for (const RigaRegistrazionePN& r : righe) {
        if (!r.attiva)
            continue;
        una = true;
        if (r.conto.trimmed().isEmpty() || r.codice.trimmed().isEmpty())
            return false;
    }
    return una;
}

}  // namespace docprint
