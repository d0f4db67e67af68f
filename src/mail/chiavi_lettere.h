#pragma once

// Letters editor core: the editor's state, the key table and the filling of keys.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace mail {

/// Unit state of the letters editor; one opening is one record.
struct StatoLettere {
    QString FileModelloLettera;
    QString EmailDestinatario;
    int ModalitaEmail = 0;  ///< 0 not from the e-mail dialog, 1 from it, 2 fill for a mail
    bool ModelliClientiOk = true;
    bool ModificaModelloOk = false;
    bool ChiaviOk = false;
    bool NuovoModelloOk = false;
    bool NuovoModelloChiaviOk = false;
    bool SalvaComeModelloOk = false;
    QString EstensioneModelli = QStringLiteral("mlc");
    QString EstensioneDefault = QStringLiteral("rtf");
    bool StampatoOk = false;
    bool ProgressivoUsatoOk = false;
    bool InterrompiOk = false;
    int ProgressivoLettere = 0;

    // "|" lists built for each record by the letters list.
    QString NomiCampiLettera;
    QString ValoriCampiLettera;
    QString NomiDatiVari;
    QString ValoriDatiVari;
    QString NomiCampiRicerca;

    /// The firm's heading lines, keys 801-808.
    std::array<QString, 8> IntestazioneAzienda;
    /// The editor's filled text, read by the e-mail dialog after a fill for a mail.
    QString testoCompilato;
    /// The same as RTF, as printed (hidden text left out), for a mail body.
    QString testoCompilatoRtf;
    /// The last opening filled its model's keys.
    bool testoCompilatoOk = false;
};

StatoLettere& statoLettere();

inline constexpr int MaxChiaviRiga = 300;

/// Rebuilds NomiCampiRicerca: NomiCampiLettera with every blank as "_".
void AggiornaNomiCampiRicerca();

/// The key's name (nomi) or its value for the current record. Reads StatoLettere, the
/// questions and answers, the working date and the clock. A field key whose name matches
/// no field shows "Campo "<name>" non trovato" and falls back on its code. chiedi, when
/// given and nomi is set, asks the text of a question key: it gets n and the current
/// question and returns false when the user gave up.
[[nodiscard]] QString ValoreChiave(int codice, bool nomi, const QString& nomeChiave,
                                   const std::function<bool(int n, QString& domanda)>& chiedi = {});

/// "{{" + code + "*" + name with blanks as "_" + "}}".
[[nodiscard]] QString TestoChiave(int codice, const QString& nome);

/// The lines of a document the substitution works on. A line is one paragraph.
class RigheDocumento {
public:
    virtual ~RigheDocumento() = default;
    [[nodiscard]] virtual int contaRighe() const = 0;
    [[nodiscard]] virtual QString riga(int i) const = 0;
    /// Replaces lunghezza characters from pos of line i by testo, which takes the format
    /// of the first character replaced.
    virtual void sostituisci(int i, int pos, int lunghezza, const QString& testo) = 0;
};

/// Plain lines, for plain text and tests.
class RigheTesto : public RigheDocumento {
public:
    explicit RigheTesto(QStringList righe) : m_righe(std::move(righe)) {}
    int contaRighe() const override { return int(m_righe.size()); }
    QString riga(int i) const override { return m_righe.value(i); }
    void sostituisci(int i, int pos, int lunghezza, const QString& testo) override
    {
        m_righe[i].replace(pos, lunghezza, testo);
    }
    const QStringList& righe() const { return m_righe; }

private:
    QStringList m_righe;
};

/// Empties the questions and reads them again from the question keys of the text; true
/// when any "{{3" was found.
bool LeggiDomandeDaTesto(const RigheDocumento& doc);

/// Fills every key of line i (at most MaxChiaviRiga). A key left open at the line's end
/// takes its name's end, and the closing "}}", from the start of the next line.
void SostituisciChiaviRiga(RigheDocumento& doc, int i);

/// The whole substitution: questions read and, when there are any, asked through
/// domande (false: nothing is replaced and the result is false); then every line filled
/// and ModificaModelloOk cleared.
bool SostituisciChiavi(RigheDocumento& doc, const std::function<bool()>& domande);

/// True for the model extensions of every binder: mlc, mla, m1c..m3c, m1a..m3a, in any
/// case. Takes an extension or a file name.
[[nodiscard]] bool EstensioneModello(const QString& nomeOEstensione);

/// Raises ProgressivoLettere when the opening printed a letter that used the progressive
/// number; true when it did.
bool ConcludiAperturaLettera();

/// The file filters of the editor's dialogs in Qt form ("Lettere (*.rtf);;...").
[[nodiscard]] QString FiltriLettere(bool soloDocumenti);
[[nodiscard]] QString FiltriModelli(bool soloDocumenti);

}  // namespace mail
