// 匯出程式範本。按下報表畫面的「資料匯出」時執行，可在「程式調整」中修改。
//
//   rows                       報表的資料，如 rows[0].ctmno
//   fields                     欄位名稱，以逗號分開
//   layout                     報表格式檔的名稱；報表的變數 (如 cBctmno) 也都可以直接使用
//   addRow(值, ...)            加入一列
//   openSheet()                把加入的各列以試算表開啟
//   saveCsv(檔名)              把加入的各列存成 CSV 檔
//   saveText(檔名, 文字)       存成 Big5 文字檔
//   eprint(標題, 欄位說明, ...) 以附表頭與總計的試算表列出 rows，如 "S,0,  12,21,11,00,金額,tpay"
//   msgbox("S訊息")            顯示訊息

const names = fields.split(",");
addRow(names);
for (const row of rows)
    addRow(names.map(name => row[name]));
openSheet();
