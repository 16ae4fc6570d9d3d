/*
 * Shows a modal help window made of a short text for the topic, if there is one, and the table of
 * keys. Both are Markdown and are joined into one page.
 */
#include "framework/screens/help.h"

#include "framework/controls/modal.h"

#include <QtWidgets>

namespace kesta {

namespace {

const std::map<QString, QString> topics{
    {"CH03", "## 會員與收費\n先建立會員,再開立收費單;繳費單沖銷收費單上的未繳項目。"},
    {"CH04", "## 基本資料\n基本資料供各單據以代號引用。刪除或修改代號,不會改動已引用它的單據。"},
    {"CH05", "## 單據作業\n單據由表頭與明細組成,存檔時一併寫入。流水號在存檔時才確定。"},
    {"CH07", "## 系統維護\n設定在重新啟動後生效。變更資料結構或還原之前,請先備份,並請其他工作站離開。"},
};

const char* const keys = R"(
### 鍵盤

| 按鍵 | 作用 |
|:--|:--|
| Enter、Tab | 下一個欄位 |
| Shift+Tab | 上一個欄位 |
| F2、滑鼠點二下 | 挑選代號、日期或片語 |
| F3 | 存檔 |
| F4 | 還原 |
| F5、F6、F7 | 跳至代號、明細、第一個欄位 |
| Alt+字母 | 按下標有該字母的按鈕 |
| Ctrl+Tab | 下一個頁籤 |
| Ctrl+Insert、Ctrl+Delete、Ctrl+D | 插入、刪除、覆製一行明細 |
)";

} // namespace

void showHelp(QWidget& parent, const QString& topic)
{
    if (topic.isEmpty())
        return;
    QDialog window(parent.window());
    window.setObjectName("helpqx");
    window.setWindowTitle("操作說明");
    auto* page = new QTextBrowser;
    // An unknown topic shows the keys alone. This line break and the one that opens the keys leave
    // a blank line, so their heading starts a new block.
    page->setMarkdown((topics.contains(topic) ? topics.at(topic) : QString()) + '\n' + keys);
    (new QVBoxLayout(&window))->addWidget(page);
    window.resize(520, 480);
    runModal(window);
}

} // namespace kesta
