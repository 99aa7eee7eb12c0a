#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

// The splash window of the start: the program's picture, a progress gauge
// that the start-up fills in steps of 10, and the version.
class TFrmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSplash(QWidget *parent = nullptr);
    ~TFrmSplash() override;

    QLabel *imgSplash = nullptr;
    QProgressBar *gueLogin = nullptr;
    QLabel *labVersion = nullptr;

    // [System] VersionInfo of "System.ini", read by ReadEditionSetting.
    int VersionInfo = 0;

    void ReadEditionSetting();
    // Adds the step to the gauge.
    void StepProgress(int Step);
};

// The splash window while the program starts; nullptr otherwise.
extern TFrmSplash *FrmSplash;

// Advances the splash gauge when the splash window exists.
void SplashProgressStep(int Step = 10);
