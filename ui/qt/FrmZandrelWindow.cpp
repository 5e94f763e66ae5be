// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/FrmZandrelWindow.h"

#include "ui/qt/DirectoryListWidget.h"
#include "ui/qt/PackComboBox.h"
#include "ui/qt/PackListModel.h"
#include "ui/qt/QtForms.h"
#include "ui/Layout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdint>
#include <limits>
#include <exception>

namespace zandrel::qt {

FrmZandrelWindow::FrmZandrelWindow(QtForms& forms, std::vector<DriveInfo> drives)
    : FormWindow(ui::frmZandrelLayout(), forms)
    , drives_(std::move(drives))
    , directories_(drives_)
    , driveCombo_(Control<QComboBox>("dlbDrive"))
    , directoryWidget_(Control<DirectoryListWidget>("dlbRep"))
    , packCombo_(Control<PackComboBox>("cboPack"))
    , packs_(new PackListModel(packCombo_))
{
    setWindowFlag(Qt::WindowMinimizeButtonHint);

    // A new drive, whether the user or the program chose it, runs the change
    // handler at once.
    drives_.Watch(this);
    directories_.Watch(this);

    for (const DriveInfo& drive : drives_.Drives())
        driveCombo_->addItem(QString::fromStdString(drive.text));
    ShowCurrentDrive();
    connect(driveCombo_, &QComboBox::activated, this, [this](int row) {
        if (row < 0 || static_cast<std::size_t>(row) >= drives_.Drives().size())
            return;
        const std::string text = drives_.Drives()[static_cast<std::size_t>(row)].text;
        forms_.Dispatch([this, text] { drives_.SetDrive(text); });
        ShowCurrentDrive();
    });

    // A folder that cannot be read at start leaves the list empty.
    try {
        directories_.SetPath(drives_.Drive());
    } catch (const std::exception&) {
    }
    directoryWidget_->Show(directories_);
    connect(directoryWidget_, &DirectoryListWidget::highlighted, this,
            [this](int index) { forms_.Dispatch([this, index] { directories_.SetListIndex(index); }); });
    connect(directoryWidget_, &DirectoryListWidget::opened, this,
            [this](int index) { forms_.Dispatch([this, index] { directories_.OpenIndex(index); }); });

    // Every typed character goes to the key handler first; nothing else may
    // put text in the field either.
    packCombo_->installEventFilter(this);
    if (QLineEdit* edit = packCombo_->lineEdit()) {
        edit->installEventFilter(this);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAcceptDrops(false);
        // A field keeps 32,767 characters by default and cuts the rest
        // silently: a longer name would install nothing.
        edit->setMaxLength(std::numeric_limits<int>::max());
    }
    // The closed field shows a long name's start, as it reads, and its
    // tooltip the whole name.
    connect(packCombo_, &QComboBox::currentIndexChanged, this, [this] {
        if (QLineEdit* edit = packCombo_->lineEdit())
            edit->setCursorPosition(0);
        packCombo_->setToolTip(packCombo_->currentText());
    });

    ui::FrmZandrel& handlers = forms_.zandrelHandlers();
    connect(Control<QPushButton>("cmdInstall"), &QPushButton::clicked, this,
            [this, &handlers] { forms_.Dispatch([&handlers] { handlers.cmdInstall_Click(); }); });
    connect(Control<QPushButton>("cmdLaunch"), &QPushButton::clicked, this,
            [this, &handlers] { forms_.Dispatch([&handlers] { handlers.cmdLaunch_Click(); }); });
    connect(Control<QPushButton>("cmdAide"), &QPushButton::clicked, this,
            [this, &handlers] { forms_.Dispatch([&handlers] { handlers.cmdAide_Click(); }); });
    connect(Control<QPushButton>("cmdQuit"), &QPushButton::clicked, this,
            [this, &handlers] { forms_.Dispatch([&handlers] { handlers.cmdQuit_Click(); }); });
}

FrmZandrelWindow::~FrmZandrelWindow()
{
    drives_.Watch(nullptr);
    directories_.Watch(nullptr);
}

PackList& FrmZandrelWindow::cboPack()
{
    return *packs_;
}

std::string FrmZandrelWindow::cboPackText() const
{
    return packCombo_->currentText().toStdString();
}

void FrmZandrelWindow::DriveChanged()
{
    forms_.Dispatch([this] { forms_.zandrelHandlers().dlbDrive_Change(); });
}

void FrmZandrelWindow::ShowDirectories()
{
    directoryWidget_->Refresh();
}

void FrmZandrelWindow::ShowCurrentDrive()
{
    const QSignalBlocker quiet(driveCombo_);
    driveCombo_->setCurrentIndex(drives_.Drives().empty() ? -1 : static_cast<int>(drives_.CurrentIndex()));
}

void FrmZandrelWindow::closeEvent(QCloseEvent* event)
{
    // A window that takes no input cannot be closed either.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    int cancel = 0;
    forms_.Dispatch([this, &cancel] { forms_.zandrelHandlers().Form_Unload(cancel); });
    if (cancel != 0) {
        event->ignore();
        return;
    }
    event->accept();
    forms_.MainWindowClosed();
}

// A key that types a character goes in only if the key handler leaves it
// as it was; keys that move the focus, press a button or type nothing keep
// their effect.
bool FrmZandrelWindow::KeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    // Pasting types characters too, whichever key asks for it.
    if (event->matches(QKeySequence::Paste))
        return true;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    std::uint16_t keyAscii = text.at(0).unicode();
    const std::uint16_t typed = keyAscii;
    forms_.Dispatch([this, &keyAscii] { forms_.zandrelHandlers().cboPack_KeyPress(keyAscii); });
    return keyAscii != typed;
}

bool FrmZandrelWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
        // Composed characters are typed characters too: the text goes in
        // only if the handler lets every one of them through.
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (input->commitString().isEmpty())
            return false;
        bool cancelled = false;
        for (const QChar c : input->commitString()) {
            std::uint16_t keyAscii = c.unicode();
            const std::uint16_t typed = keyAscii;
            forms_.Dispatch([this, &keyAscii] { forms_.zandrelHandlers().cboPack_KeyPress(keyAscii); });
            cancelled = cancelled || keyAscii != typed;
        }
        return cancelled;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonPress:
        // X11 pastes the selection with the middle button.
        return watched == packCombo_->lineEdit() && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default:
        return FormWindow::eventFilter(watched, event);
    }
}

} // namespace zandrel::qt
