#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class LoggingInterfaces;

// MixWFrame: the option frame of the WSJT-X sockets, the DDE links and the file
// watch. Which rows show depends on the menu entry that opened it.
class InterfaceFrame : public QWidget {
    Q_OBJECT
public:
    enum class Use { Udp, MixW, Hamscope, FileWatch };
    explicit InterfaceFrame(LoggingInterfaces& links, QWidget* parent = nullptr);
    void showFor(Use use);

private:
    void refresh();
    void store();
    // "Multiple UDP": the ports 1 to 3 shown or hidden, the window sized to them.
    void toggleMorePorts();

    LoggingInterfaces& links_;
    QLineEdit* address_;
    std::array<QLineEdit*, 4> ports_{};
    std::array<QCheckBox*, 4> enable_{};
    QLabel* status_;
    QLabel* shUDP_;
    QPushButton* multi_;
    QWidget* udpRows_;
    QWidget* moreRows_;
    QSize sizeBeforeMore_, sizeWithMore_;
    QCheckBox* fullFrequency_;
    QCheckBox* addRemarks_;
    QCheckBox* addUser_;
    QWidget* watchRow_;
    QLineEdit* watchFolder_;
    bool syncing_ = false;
};

// frmUDPN1MMOptions: the N1MM / ADIF socket's options.
class N1mmOptionsFrame : public QWidget {
    Q_OBJECT
public:
    explicit N1mmOptionsFrame(LoggingInterfaces& links, QWidget* parent = nullptr);

private:
    void refresh();
    void store();

    LoggingInterfaces& links_;
    QLineEdit* port_;
    QLineEdit* address_;
    std::array<QRadioButton*, 2> mode_{};
    QCheckBox* fullFrequency_;
    QCheckBox* addRemarks_;
    QCheckBox* addContest_;
    QCheckBox* addExchange_;
    QLabel* label18_;
    bool syncing_ = false;
};

} // namespace qv
