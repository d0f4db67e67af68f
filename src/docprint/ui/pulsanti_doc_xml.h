#pragma once

// The creation window's signing, sending, saving, printing, detail and unlocking commands,
// and the courtesy PDF attached when it opens.

#include <QObject>

class QAction;
class QPushButton;

namespace docprint::ui {

class TFormDocXml;

class PulsantiDocXml : public QObject {
    Q_OBJECT
public:
    /// Adds the buttons to the window's button row and the items to its menus.
    explicit PulsantiDocXml(TFormDocXml* finestra);

    /// Visibility, captions and enabled states from the window's state.
    void aggiorna();
    /// Mode 0: attaches the prepared courtesy PDF when it exists.
    void allegaCopiaCortesiaPreparata();

private:
    void firma();
    void invia();
    /// The name of the XML file the window shows, for the phases; empty without one.
    [[nodiscard]] QString nomeXmlFinestra() const;
    void salva();
    void stampa();
    void dettaglio();
    void sblocca();
    void allegaPdf();
    bool allega(const QString& pdf);

    TFormDocXml* m_f;
    QPushButton* m_firma = nullptr;
    QPushButton* m_pec = nullptr;
    QPushButton* m_salva = nullptr;
    QPushButton* m_stampa = nullptr;
    QPushButton* m_dettaglio = nullptr;
    QPushButton* m_allegaPdf = nullptr;
    QAction* m_azioneFirma = nullptr;
    QAction* m_azionePec = nullptr;
    QAction* m_azioneSalva = nullptr;
    QAction* m_azioneStampa = nullptr;
    QAction* m_azioneDettaglio = nullptr;
    QAction* m_azioneSblocca = nullptr;
    QAction* m_azioneDitta = nullptr;
};

}  // namespace docprint::ui
