<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>startup</name>
    <message>
        <source>started with a command line: nothing is saved</source>
        <translation>コマンドライン付きで起動したため保存しません</translation>
    </message>
    <message>
        <source>the file cannot be read: %1</source>
        <translation>ファイルを読めません: %1</translation>
    </message>
</context>
</TS>
