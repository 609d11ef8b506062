#pragma once

#include "core/platform/program_folder.h"
#include "core/store/match_span.h"
#include "core/store/search_query.h"
#include "core/voice/speech.h"
#include "gui/search/query_box.h"
#include "gui/search/search_controls.h"

#include <QObject>
#include <QTimer>

namespace yz {

class Commands;
class RecordBrowser;
class ResultScan;
class ResultView;
class Settings;
class StatementChannel;
struct ResultLists;

// Search as you type: the query box, the three search switches, the keyword-length rule and
// the search itself. Every qualifying change of the query text runs one search, queued so
// that it never runs inside the change handler.
class SearchEngine : public QObject {
    Q_OBJECT
public:
    struct Bank {
        StatementChannel &channel; // answers a search while the in-memory copy is out of date
        ResultScan &scan;
        ResultLists &lists;
    };

    SearchEngine(const SearchControls &controls, Commands &commands, Bank bank, ResultView &results,
                 RecordBrowser &browser, Settings &settings, ProgramFolder folder, SpeakText speak);
    ~SearchEngine() override;

    // One query over the whole bank for the current mode; the hits replace the lists and the
    // first of them is shown.
    void runSearch();

    // A copied or recognised question: the bank's questions most like `text` replace the lists,
    // best first, and the best is shown in full. The query box shows the text on one line
    // without running the typed search, so the user can correct it.
    void showSimilar(const QString &text);
    // Rows listed by showSimilar at most.
    static constexpr int SimilarListed = 100;
    // From this many rows on, the pair index showSimilar needs is built on a thread of its own
    // while the window goes on (a busy pointer meanwhile, the lookup following once it is
    // ready); a smaller bank builds it at once, in well under a tenth of a second.
    static constexpr qsizetype BackgroundSimilarRows = 10000;
    void setBackgroundSimilarRows(qsizetype rows) { m_backgroundSimilarRows = rows; }
    // Starts building the pair index now, so that a lookup about to come need not wait.
    void prepareSimilar();
    // Keeps the pair index built (after loads and edits too), for clipboard lookups.
    void keepSimilarReady(bool on);
    // A lookup is waiting for the pair index.
    bool isWaitingForSimilar() const { return !m_pendingSimilar.isNull(); }

    // The state the switches show.
    SearchMode mode() const;
    void setQuestionMode();
    void setPinyinMode();
    void setAnswersOnly(bool on);

    // The "多音字拼音" switch: the pinyin search by every reading as well as by the stored
    // initials. Stores the choice, moves the tick and searches the query again.
    void setAllReadings(bool on);
    PinyinMatch pinyinMatch() const;
    // What the rows of the lists matched, for drawing it.
    const MatchSpans &matchSpans() const { return m_spans; }

    // The five keyword-length menu items and start-up: 4, 6, 8, 10 or 0 (any other value is
    // ignored). Stores the value, moves the tick and makes it the rule.
    void setKeywordLength(int minimum);
    // The rule in force, read from the hidden label that holds it.
    int keywordLength() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void queryTextChanged(const QString &text);
    void emptyQueryBox();
    void showModeState(SearchMode mode);
    void connectSwitches();
    void connectKeywordLengths();
    void connectQueryBox();
    void similarBuildTick();
    void stopWaitingForSimilar();

    SearchControls m_controls;
    Commands &m_commands;
    Bank m_bank;
    ResultView &m_results;
    RecordBrowser &m_browser;
    Settings &m_settings;
    ProgramFolder m_folder;
    SpeakText m_speak;
    QueryBox m_queryBox;
    MatchSpans m_spans;
    qsizetype m_backgroundSimilarRows = BackgroundSimilarRows;
    // The lookup waiting for the pair index, and the timer that looks for its end.
    QString m_pendingSimilar;
    QTimer m_similarTimer;
};

} // namespace yz
