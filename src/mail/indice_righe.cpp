#include "mail/indice_righe.h"

#include <QStringDecoder>

#include <cstring>

namespace mail {

namespace {

// The index keeps at most this many line starts; past them, one line in two, in four...
constexpr std::size_t massimoIndice = std::size_t(1) << 20;

struct PassoUtf8 {
    int byte;
    int unita;
};

/// The sequence at p: each byte of an invalid one is a replacement character on its own, as
/// QString::fromUtf8 reads it.
PassoUtf8 passoUtf8(const uchar* p, const uchar* fine)
{
    const uchar c = *p;
    if (c < 0x80)
        return {1, 1};
    int n = 0;
    char32_t cp = 0;
    char32_t minimo = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
        minimo = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
        minimo = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
        minimo = 0x10000;
    } else {
        return {1, 1};
    }
    if (fine - p < n)
        return {1, 1};
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return {1, 1};
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {1, 1};
    return {n, cp > 0xFFFF ? 2 : 1};
}

}  // namespace

qint64 unitaUtf8Tra(const char* dati, qint64 da, qint64 a)
{
    const auto* p = reinterpret_cast<const uchar*>(dati);
    qint64 u = 0;
    while (da < a) {
        const PassoUtf8 s = passoUtf8(p + da, p + a);
        da += s.byte;
        u += s.unita;
    }
    return u;
}

qint64 byteDopoUnitaUtf8(const char* dati, qint64 da, qint64 a, qint64 unita)
{
    const auto* p = reinterpret_cast<const uchar*>(dati);
    while (da < a && unita > 0) {
        const PassoUtf8 s = passoUtf8(p + da, p + a);
        da += s.byte;
        unita -= s.unita;
    }
    return da;
}

QString decodificaUtf8(const char* dati, qint64 da, qint64 a)
{
    // A byte-order mark past the file's start is text, as in the whole file decoded at once.
    QStringDecoder d(QStringDecoder::Utf8,
                     QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return d(QByteArrayView(dati + da, a - da));
}

qint64 taglioUtf8(const char* dati, qint64 da, qint64 a, qint64 fine)
{
    if (a >= fine)
        return fine;
    for (qint64 i = 0; i < 4 && a - i > da; ++i)
        if ((uchar(dati[a - i]) & 0xC0) != 0x80)
            return a - i;
    return a;
}

void IndiceRighe::costruisci(const QByteArray& b)
{
    byte = b;
    inizi.clear();
    passo = 1;
    righe = 0;
    // QString::fromUtf8 drops the mark at the start of the text.
    inizioTesto = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (qint64 s = inizioTesto;;) {
        if (righe % passo == 0 && inizi.size() == massimoIndice) {
            for (std::size_t i = 0; i < inizi.size() / 2; ++i)
                inizi[i] = inizi[2 * i];
            inizi.resize(inizi.size() / 2);
            passo *= 2;
        }
        if (righe % passo == 0)
            inizi.push_back(s);
        ++righe;
        const qint64 f = fine(s);
        if (f >= dimensione())
            break;
        s = seguente(f);
    }
}

qint64 IndiceRighe::fine(qint64 inizio) const
{
    // Growing windows: lines ended by CR alone do not search the whole file for an LF.
    const char* p = dati();
    qint64 finestra = 256;
    for (qint64 da = inizio; da < dimensione();
         da += finestra, finestra = qMin(2 * finestra, qint64(1) << 20)) {
        const qint64 a = qMin(dimensione(), da + finestra);
        const auto* lf = static_cast<const char*>(std::memchr(p + da, '\n', std::size_t(a - da)));
        const qint64 e = lf ? lf - p : a;
        if (const auto* cr =
                static_cast<const char*>(std::memchr(p + da, '\r', std::size_t(e - da))))
            return cr - p;
        if (lf)
            return e;
    }
    return dimensione();
}

qint64 IndiceRighe::seguente(qint64 fineRiga) const
{
    return fineRiga + 1 < dimensione() && byte[fineRiga] == '\r' && byte[fineRiga + 1] == '\n'
               ? fineRiga + 2
               : fineRiga + 1;
}

qint64 IndiceRighe::inizio(qint64 riga) const
{
    qint64 s = inizi[std::size_t(riga / passo)];
    for (qint64 k = riga % passo; k > 0; --k)
        s = seguente(fine(s));
    return s;
}

}  // namespace mail
