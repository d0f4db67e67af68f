#pragma once

// The one interface through which code-only units ask and tell the user anything.

#include <QString>
#include <QStringList>

#include <vector>

namespace base {

/// The one way code-only units talk to the user. The application installs the
/// question dialog; tests install a RecordingPresenter.
class Presenter {
public:
    virtual ~Presenter() = default;

    /// The system's default sound.
    virtual void beep() = 0;

    /// Question form: buttons "&Si", "&No", optionally "&Tutti" and "&Annulla".
    /// Returns 1 Si, 2 No, 3 Tutti, 0 Annulla or closed. When dontShowAgain is not
    /// null the "Non visualizzare più questo messaggio" box is offered and its
    /// ticked state is stored there.
    virtual int ask(const QString& title, const QString& text, bool showAll, bool showCancel,
                    bool* dontShowAgain) = 0;

    /// Message form: a single "&Ok". readConfirmation asks for "Messaggio letto"
    /// before "&Ok" is enabled; dontShowAgain as for ask().
    virtual void message(const QString& title, const QString& text, bool readConfirmation,
                         bool* dontShowAgain) = 0;
};

/// The installed presenter; a silent one that answers 0 until one is installed.
Presenter& presenter();

/// Installs p (not owned); nullptr puts the silent one back.
void setPresenter(Presenter* p);

/// Keeps every text it is shown and answers from a script (0 when the script is empty).
class RecordingPresenter : public Presenter {
public:
    enum class Kind { Question, Message };
    struct Entry {
        Kind kind;
        QString title;
        QString text;
    };

    void beep() override { ++beeps; }
    int ask(const QString& title, const QString& text, bool showAll, bool showCancel,
            bool* dontShowAgain) override;
    void message(const QString& title, const QString& text, bool readConfirmation,
                 bool* dontShowAgain) override;

    /// Texts shown, in order, of either kind.
    QStringList texts() const;
    void clear();

    std::vector<Entry> entries;
    std::vector<int> answers;  // consumed from the front by ask()
    bool tickDontShowAgain = false;
    int beeps = 0;
};

/// Installs a presenter for the lifetime of the guard and restores the previous one.
class ScopedPresenter {
public:
    explicit ScopedPresenter(Presenter* p);
    ~ScopedPresenter();
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

private:
    Presenter* m_previous;
};

}  // namespace base
