#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

// frmCloc: converts between a Maidenhead locator and a latitude/longitude pair
// as the operator types, makes the typed position the station's base location
// ("Apply"), follows the operator in rover mode and shows the point on the
// dynamic map.
class ClocWindow : public QWidget {
public:
    // What the calculator reaches of the rest of the program.
    struct Links {
        std::function<bool()> roverMode;         // "Rover Mode" ticked
        std::function<bool()> mapPageLoaded;     // MapPageLoaded
        // The map calls of "Show on Map" (the map window is shown first).
        std::function<void(double latitude, double longitude, const QString& locator)> showOnMap;
        // RoverTitleText, and the User box of a QSO being added.
        std::function<void(const QString& roverText)> roverText;
        std::function<void()> rebuildCaption;    // the main window's caption
    };

    explicit ClocWindow(Links links, QWidget* owner = nullptr);

    QLineEdit* locatorBox() const { return text1_; }
    QLineEdit* latitudeBox() const { return text2_; }
    QLineEdit* longitudeBox() const { return text3_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* mapButton() const { return map_; }
    QLabel* roverLabel() const { return rover_; }

    void apply();
    void showOnMap();
    void settitle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(class QKeyEvent* event) override;

private:
    void locatorTyped();
    void positionTyped();

    Links links_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QLineEdit* text3_;
    QPushButton* apply_;
    QPushButton* map_;
    QLabel* rover_;
};

} // namespace qv
