<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Messages</name>
    <message>
        <location filename="../message_text.cpp"/>
        <source>Cannot open file %1</source>
        <translation>ファイル %1 は開けません</translation>
    </message>
    <message>
        <location filename="../message_text.cpp"/>
        <source>Cannot create file %1</source>
        <translation>ファイル %1 を作成できません</translation>
    </message>
    <message>
        <location filename="../message_text.cpp"/>
        <source>Cannot run %1</source>
        <translation>ファイル %1 を実行できません</translation>
    </message>
    <message>
        <location filename="../message_text.cpp"/>
        <source>Cannot run %1: %2</source>
        <translation>ファイル %1 を実行できません: %2</translation>
    </message>
    <message>
        <location filename="../message_text.cpp"/>
        <source>Cannot read the file %1: it contains NUL bytes</source>
        <translation>ファイル %1 には NUL バイトが含まれています</translation>
    </message>
    <message>
        <location filename="../message_text.cpp"/>
        <source>Error reading from the file</source>
        <translation>ストリームからの読み込みエラー</translation>
    </message>
    <message>
        <location filename="../message_text.cpp"/>
        <source>Error writing to the file</source>
        <translation>ストリームへの書き込みエラー</translation>
    </message>
</context>
</TS>
