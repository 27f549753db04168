// A sample screen built on the base screens and the platform: a navigation bar with a Chinese
// title over a grid of remote cells, and an alert over it. The PNG it writes
// (build/test-output/sample_screen.png) is the one to look at when the look of screens changes.
#include "kit/AlertViewCompatibility.h"
#include "kit/BaseViewController.h"
#include "kit/PanNavigationController.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// A small drawing of a remote's device: a rounded screen on a stand.
QPixmap deviceIcon()
{
    // The pixmap has twice the pixels and the painter is scaled by 2, so drawing happens in 44 by
    // 36 points. The ratio set below shows it at that size, matching the icon frame in RemoteCell.
    QPixmap pixmap(QSize(44, 36) * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    painter.setPen(QPen(Qt::white, 2.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3, 3, 38, 24), 3, 3);
    // The base spans 16 to 28, centred on 22, which is the screen rectangle's middle (3 + 38 / 2).
    painter.drawLine(QPointF(16, 33), QPointF(28, 33));
    // The stem runs from the screen's bottom edge (3 + 24 = 27) down to the base at 33.
    painter.drawLine(QPointF(22, 27), QPointF(22, 33));
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

// One remote of the grid.
class RemoteCell final : public CollectionViewCell {
public:
    RemoteCell()
    {
        const qreal width = AppInfo::instance().screenSize().width();
        // The radius is 4 points on a 320-wide screen and grows with width, e.g. 4.6875 at 375.
        setCornerRadius(width * 4 / 320);
        // An alpha of 38 out of 255 is about 15% white over the background.
        setBackgroundColor(QColor(255, 255, 255, 38));
        icon = new ImageView(deviceIcon());
        contentView()->addSubview(icon);
        name = new Label();
        name->setFont(boldSystemFont(16));
        name->setTextColor(Qt::white);
        contentView()->addSubview(name);
        model = new Label();
        model->setFont(systemFont(12));
        model->setTextColor(QColor(255, 255, 255, 190));
        contentView()->addSubview(model);
    }
    void layoutSubviews() override
    {
        CollectionViewCell::layoutSubviews();
        const QRectF all = bounds();
        icon->setFrame(QRectF(14, 16, 44, 36));
        name->setFrame(QRectF(14, all.height() - 50, all.width() - 28, 22));
        model->setFrame(QRectF(14, all.height() - 28, all.width() - 28, 16));
    }

    ImageView* icon;
    Label* name;
    Label* model;
};

// The add cell: a bordered tile with a plus and its caption.
class AddCell final : public CollectionViewCell {
public:
    AddCell()
    {
        const qreal width = AppInfo::instance().screenSize().width();
        setCornerRadius(width * 4 / 320);
        setBorderWidth(1);
        setBorderColor(QColor(255, 255, 255, 84));
        plus = new Label();
        plus->setText(QStringLiteral("+"));
        plus->setFont(systemFont(40));
        plus->setTextColor(Qt::white);
        plus->setTextAlignment(Qt::AlignHCenter);
        contentView()->addSubview(plus);
        caption = new Label();
        caption->setText(QStringLiteral("添加遥控器"));
        caption->setFont(systemFont(14));
        caption->setTextColor(Qt::white);
        caption->setTextAlignment(Qt::AlignHCenter);
        contentView()->addSubview(caption);
    }
    void layoutSubviews() override
    {
        CollectionViewCell::layoutSubviews();
        const QRectF all = bounds();
        // The plus sits 36 points above the vertical middle and the caption 10 below it.
        plus->setFrame(QRectF(0, all.height() / 2 - 36, all.width(), 44));
        caption->setFrame(QRectF(0, all.height() / 2 + 10, all.width(), 20));
    }

    Label* plus;
    Label* caption;
};

// The list of remotes as a page: a grid laid out from the screen's width.
class SampleHome final : public BaseViewController, public CollectionViewDataSource, public CollectionViewDelegate {
public:
    struct Remote {
        QString brand;
        QString model;
    };
    QList<Remote> remotes = {{QStringLiteral("海信"), QStringLiteral("客厅电视")},
                             {QStringLiteral("格力"), QStringLiteral("卧室空调")},
                             {QStringLiteral("华数"), QStringLiteral("机顶盒")},
                             {QStringLiteral("美的"), QStringLiteral("落地扇")},
                             {QStringLiteral("飞利浦"), QStringLiteral("投影仪")}};
    // The grid stays null until viewDidLoad, which is why viewDidLayoutSubviews checks it.
    CollectionView* grid = nullptr;

    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    void viewDidLoad() override
    {
        setTitle(QStringLiteral("我的遥控器"));
        view()->setBackgroundColor(Qt::transparent);
        grid = new CollectionView(view()->bounds());
        // These identifiers must match the ones cellForItem dequeues. The static_cast there relies
        // on "CellIdentifier" making a RemoteCell.
        grid->registerCell(QStringLiteral("CellIdentifier"), [] { return new RemoteCell(); });
        grid->registerCell(QStringLiteral("AddingRCCellIdentifier"), [] { return new AddCell(); });
        grid->setDataSource(this);
        grid->setDelegate(this);
        grid->setMinimumInteritemSpacing(0);
        grid->setMinimumLineSpacing(10);
        view()->addSubview(grid);
    }
    void viewDidLayoutSubviews() override
    {
        if (grid) {
            grid->setFrame(view()->bounds());
            // Reloading after the frame changes lays the cells out again at the sizes derived from
            // the screen.
            grid->reloadData();
        }
    }
    void viewWillAppear(bool animated) override
    {
        BaseViewController::viewWillAppear(animated);
        // The page must already be inside a navigation controller when it appears, since the bar
        // is reached without a null check.
        NavigationBar* bar = navigationController()->navigationBar();
        bar->setTintColor(Qt::white);
        bar->setTitleColor(Qt::white);
        bar->setOverlayColor(QColor(255, 255, 255, 26));
        bar->setShadowHidden(true);
    }

    // The margin is 20 points on a 414-wide screen, scaled by width: at 375 it is about 18.12.
    [[nodiscard]] static qreal margin() { return 20 * AppInfo::instance().screenSize().width() / 414; }
    [[nodiscard]] static qreal side()
    {
        const qreal width = AppInfo::instance().screenSize().width();
        // There are two columns with a 10-point gap between the margins. At 375: (375 - 36.23 -
        // 10) / 2 ≈ 164.38, rounded up to 165.
        return std::ceil(float((width - 2 * margin() - 10) / 2));
    }

    // The extra item is the add cell, always last.
    int numberOfItems(CollectionView*, int) override { return int(remotes.size()) + 1; }
    CollectionViewCell* cellForItem(CollectionView* view, const IndexPath& path) override
    {
        // The row one past the last remote is the add cell.
        if (path.row == remotes.size())
            return view->dequeueReusableCell(QStringLiteral("AddingRCCellIdentifier"), path);
        auto* cell = static_cast<RemoteCell*>(view->dequeueReusableCell(QStringLiteral("CellIdentifier"), path));
        cell->name->setText(remotes.at(path.row).brand);
        cell->model->setText(remotes.at(path.row).model);
        return cell;
    }
    std::optional<QSizeF> sizeForItem(CollectionView*, const IndexPath&) override
    {
        // Height keeps a 183:121 ratio to width: a side of 165 gives about 109.1.
        return QSizeF(side(), side() * 121 / 183);
    }
    std::optional<EdgeInsets> insetForSection(CollectionView*, int) override
    {
        const qreal m = margin();
        return EdgeInsets{m, m, m, m};
    }
};

class SampleScreenTest : public corvex::test::ScreenTest {};

TEST_F(SampleScreenTest, NavigationBarGridAndAlertMakeASampleScreen)
{
    auto* home = new SampleHome();
    auto* nav = PanNavigationController::fromScene(home);
    window()->setRootViewController(nav);
    processEvents();
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "我的遥控器");
    // Five remotes plus the add cell make 6 visible cells.
    EXPECT_EQ(home->grid->visibleCells().size(), 6);
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);

    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        home, QStringLiteral("删除确认"), QStringLiteral("确认要删除此遥控器吗"), QStringLiteral("取消"),
        QStringLiteral("确认"), {});
    advance(1);
    // grabPng returns the path of the PNG it wrote, which the checks below read back.
    const QString path = corvex::test::grabPng(window(), QStringLiteral("sample_screen"));
    ASSERT_TRUE(QFileInfo::exists(path));
    const QImage shot(path);
    EXPECT_EQ(shot.size(), QSize(375, 667));
    // The alert dims the screen; its box is light in the middle.
    EXPECT_GT(shot.pixelColor(187, 333).lightness(), 200);
    // "确认" must appear once, on the alert's button, and nowhere else on screen.
    EXPECT_EQ(driver().findAllByText(QStringLiteral("确认")).size(), 1);
    // This sets the shared back-button title offset to an empty value, so later tests do not start
    // from a changed appearance.
    BarButtonItem::setAppearanceBackButtonTitleOffset({});
}

} // namespace
