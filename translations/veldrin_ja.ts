<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>cli</name>
    <message>
        <source>Try &apos;veldrin-cli --help&apos;.</source>
        <translation>使い方は &apos;veldrin-cli --help&apos; で表示できます。</translation>
    </message>
    <message>
        <source>settings file not found: %1</source>
        <translation>設定ファイルが見つかりません: %1</translation>
    </message>
    <message>
        <source>the settings file is a folder: %1</source>
        <translation>設定ファイルとしてフォルダが指定されました: %1</translation>
    </message>
    <message>
        <source>--save needs a regular settings file: %1</source>
        <translation>--save には通常のファイルの設定ファイルが必要です: %1</translation>
    </message>
    <message>
        <source>cannot read the settings file %1: %2</source>
        <translation>設定ファイル %1 を読めません: %2</translation>
    </message>
    <message>
        <source>
Stopping after the current file (Ctrl-C again quits at once)
</source>
        <translation>
処理中のファイルの後で中断します（もう一度 Ctrl-C を押すとすぐに終了します）
</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>フォルダ %1 は存在しません</translation>
    </message>
    <message>
        <source>could not save the settings to %1: %2</source>
        <translation>設定を %1 に保存できませんでした: %2</translation>
    </message>
    <message>
        <source>%1/%2 files listed in %3</source>
        <translation>%1/%2 ファイルを %3 に出力しました</translation>
    </message>
    <message>
        <source>Writes an HTML catalogue of the pictures in a folder.</source>
        <translation>フォルダの画像の HTML カタログを作成します。</translation>
    </message>
    <message>
        <source>the folder to search, as if typed into the folder box</source>
        <translation>検索するフォルダ（処理対象フォルダ欄に入力したものとして扱います）</translation>
    </message>
    <message>
        <source>settings file to read (default: the program&apos;s settings file)</source>
        <translation>読み込む設定ファイル（省略時はプログラムの設定ファイル）</translation>
    </message>
    <message>
        <source>set one of the 34 keys for this run (repeatable, applied after the file)</source>
        <translation>この実行に限り34個の設定キーのひとつを設定します（繰り返し指定可、設定ファイルの後に適用）</translation>
    </message>
    <message>
        <source>write the settings back after the run, with the run&apos;s corrections</source>
        <translation>実行後、実行中の補正を含めて設定を書き戻します</translation>
    </message>
    <message>
        <source>answer Yes to the list-file overwrite questions (otherwise No)</source>
        <translation>リストファイルの上書きの確認に「はい」と答えます（省略時は「いいえ」）</translation>
    </message>
    <message>
        <source>answer Yes to the TGA conversion question (otherwise No)</source>
        <translation>TGA 変換の確認に「はい」と答えます（省略時は「いいえ」）</translation>
    </message>
    <message>
        <source>answer to thumbnail name clashes: overwrite or keep (otherwise keep)</source>
        <translation>サムネイル名が重複した時の答え（overwriteは上書き、keepは残す、省略時はkeep）</translation>
    </message>
    <message>
        <source>answer Ignore to error boxes (otherwise Abort)</source>
        <translation>エラーに「無視」と答えます（省略時は「中止」）</translation>
    </message>
    <message>
        <source>open the result with its associated program when done</source>
        <translation>終了後、結果を関連付けられたプログラムで開きます</translation>
    </message>
    <message>
        <source>no progress output</source>
        <translation>進行状況を表示しません</translation>
    </message>
    <message>
        <source>screen size in pixels for the size checks (default 1920x1080 at 96 dpi)</source>
        <translation>サイズの検査に使う画面の大きさ（ピクセル、省略時は 96 dpi の 1920x1080）</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>このヘルプを表示します</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>バージョンを表示します</translation>
    </message>
    <message>
        <source>
Exit status: 0 the list was written (also after a stop); 1 the run ended before writing it; 2 a usage error; 3 the list was written but --save failed.
</source>
        <translation>
終了ステータス: 0 リストを作成した（中断した場合も含む）、1 リストを作成する前に終了した、2 使い方の誤り、3 リストは作成したが --save に失敗した。
</translation>
    </message>
    <message>
        <source>only one FOLDER may be given</source>
        <translation>FOLDER はひとつだけ指定できます</translation>
    </message>
    <message>
        <source>--set needs KEY=VALUE, not &quot;%1&quot;</source>
        <translation>--set には KEY=VALUE を指定してください（&quot;%1&quot; ではなく）</translation>
    </message>
    <message>
        <source>--thumbnails takes overwrite or keep, not &quot;%1&quot;</source>
        <translation>--thumbnails には overwrite か keep を指定してください（&quot;%1&quot; ではなく）</translation>
    </message>
    <message>
        <source>--screen takes WIDTHxHEIGHT in pixels, such as 1920x1080</source>
        <translation>--screen には 1920x1080 のように 横x縦 をピクセルで指定してください</translation>
    </message>
    <message>
        <source>unknown settings key &quot;%1&quot;</source>
        <translation>不明な設定キー &quot;%1&quot;</translation>
    </message>
    <message>
        <source>はい</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>再試行</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>無視</source>
        <translation>無視</translation>
    </message>
    <message>
        <source>[y/n] </source>
        <translation>[y/n] </translation>
    </message>
    <message>
        <source>[a]bort, [r]etry, [i]gnore? </source>
        <translation>[a]中止, [r]再試行, [i]無視? </translation>
    </message>
    <message>
        <source>veldrin-cli: warning: %1 thumbnail(s) could not be written, the entries show the pictures instead; the first: %2</source>
        <translation>veldrin-cli: 警告: %1 個のサムネイルを書き込めなかったため、その項目には元の画像を表示します。最初の原因: %2</translation>
    </message>
    <message>
        <source>No program could open %1</source>
        <translation>%1 を開くプログラムが見つかりませんでした</translation>
    </message>
</context>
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
