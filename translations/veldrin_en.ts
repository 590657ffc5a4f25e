<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Dialogs</name>
    <message>
        <source>&#x3000;バージョン情報</source>
        <translation> - Version</translation>
    </message>
    <message>
        <source>ホームページ（README.md）が見つかりませんでした。<byte value="xd"/>
探した場所: %1<byte value="xd"/>
インストールすると %2 に置かれます。</source>
        <translation>The home page (README.md) was not found.<byte value="xd"/>
Looked for: %1<byte value="xd"/>
An installation puts it at %2.</translation>
    </message>
    <message>
        <source>ホームページを開けませんでした。<byte value="xd"/>
%1</source>
        <translation>The home page could not be opened.<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>中止(&amp;A)</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>再試行(&amp;R)</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>無視(&amp;I)</source>
        <translation>&amp;Ignore</translation>
    </message>
</context>
<context>
    <name>NetworkMount</name>
    <message>
        <source>ﾈｯﾄﾜｰｸﾄﾞﾗｲﾌﾞ</source>
        <translation>Network drive</translation>
    </message>
    <message>
        <source>接続するネットワークの場所(&amp;L):</source>
        <translation>Network &amp;location to connect to:</translation>
    </message>
    <message>
        <source>例: smb://サーバー/共有名, sftp://ユーザー@サーバー/フォルダ</source>
        <translation>For example: smb://server/share, sftp://user@server/folder</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ネットワークの場所（%1）の書き方が正しくありません。<byte value="xd"/>
smb://サーバー/共有名 のように入力してください。</source>
        <translation>The network location %1 is not written correctly.<byte value="xd"/>
Type it like smb://server/share.</translation>
    </message>
    <message>
        <source>ネットワークの場所（%1）には接続できません。<byte value="xd"/>
この種類の場所を扱う機能（gvfs-backends）がこのコンピュータにありません。</source>
        <translation>The network location %1 cannot be connected to.<byte value="xd"/>
This computer lacks the support for this kind of location (gvfs-backends).</translation>
    </message>
    <message>
        <source>サーバーが見つかりません（%1）。<byte value="xd"/>
サーバーの名前を確かめてください。</source>
        <translation>The server was not found (%1).<byte value="xd"/>
Check the name of the server.</translation>
    </message>
    <message>
        <source>サーバーに届きません（%1）。<byte value="xd"/>
ネットワークにつながっているか確かめてください。</source>
        <translation>The server cannot be reached (%1).<byte value="xd"/>
Check that the computer is connected to the network.</translation>
    </message>
    <message>
        <source>サーバーが接続を受け付けません（%1）。</source>
        <translation>The server refuses the connection (%1).</translation>
    </message>
    <message>
        <source>接続が拒否されました（%1）。<byte value="xd"/>
ユーザー名とパスワードを確かめてください。</source>
        <translation>Access was denied (%1).<byte value="xd"/>
Check the user name and the password.</translation>
    </message>
    <message>
        <source>サーバーが応答しません（%1）。</source>
        <translation>The server does not answer (%1).</translation>
    </message>
    <message>
        <source>サーバーにその場所がありません（%1）。<byte value="xd"/>
共有名とフォルダ名を確かめてください。</source>
        <translation>The server has no such location (%1).<byte value="xd"/>
Check the names of the share and the folder.</translation>
    </message>
    <message>
        <source>ネットワークの場所（%1）に接続できませんでした。</source>
        <translation>Could not connect to the network location %1.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
詳細: %1</source>
        <translation><byte value="xd"/>
Details: %1</translation>
    </message>
    <message>
        <source>サーバーが接続の情報を求めています。</source>
        <translation>The server asks for your login.</translation>
    </message>
    <message>
        <source>匿名で接続</source>
        <translation>Connect anonymously</translation>
    </message>
    <message>
        <source>ユーザー名:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>ドメイン:</source>
        <translation>Domain:</translation>
    </message>
    <message>
        <source>パスワード:</source>
        <translation>Password:</translation>
    </message>
</context>
<context>
    <name>VersionBox</name>
    <message>
        <source>フォルダの画像から Shift_JIS の HTML カタログを作る Linux 版です。</source>
        <translation>The Linux edition, which makes Shift_JIS HTML catalogues of folders of pictures.</translation>
    </message>
    <message>
        <source>コンピュータ名 : %1</source>
        <translation>Computer name : %1</translation>
    </message>
    <message>
        <source>ユーザー名 : %1</source>
        <translation>User name : %1</translation>
    </message>
    <message>
        <source>全物理メモリ : %1</source>
        <translation>Total physical memory : %1</translation>
    </message>
    <message>
        <source>空き物理メモリ : %1</source>
        <translation>Free physical memory : %1</translation>
    </message>
    <message>
        <source>メモリ使用率 : %1</source>
        <translation>Physical memory in use : %1</translation>
    </message>
    <message>
        <source>全仮想メモリ : %1</source>
        <translation>Total virtual memory : %1</translation>
    </message>
    <message>
        <source>空き仮想メモリ : %1</source>
        <translation>Free virtual memory : %1</translation>
    </message>
    <message>
        <source>仮想ﾒﾓﾘ使用率 : %1</source>
        <translation>Virtual memory in use : %1</translation>
    </message>
</context>
<context>
    <name>WindowRunHost</name>
    <message>
        <source>ファイル（%1）を開くプログラムが見つかりませんでした。</source>
        <translation>No program was found to open the file %1.</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>No</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>再試行</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>無視</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>[y/n] </source>
        <translation>[y/n] </translation>
    </message>
    <message>
        <source>[a]bort, [r]etry, [i]gnore? </source>
        <translation>[a]bort, [r]etry, [i]gnore? </translation>
    </message>
    <message>
        <source>veldrin-cli: warning: %1 thumbnail(s) could not be written, the entries show the pictures instead; the first: %2</source>
        <translation>veldrin-cli: warning: %1 thumbnail(s) could not be written, the entries show the pictures instead; the first: %2</translation>
    </message>
    <message>
        <source>No program could open %1</source>
        <translation>No program could open %1</translation>
    </message>
    <message>
        <source>veldrin-cli: warning: %1 picture(s) could not be converted to JPEG, the entries show the original files; the first: %2</source>
        <translation>veldrin-cli: warning: %1 picture(s) could not be converted to JPEG, the entries show the original files; the first: %2</translation>
    </message>
    <message>
        <source>veldrin-cli: warning: %1 picture(s) are damaged and were shown as far as their data went; the first: %2</source>
        <translation>veldrin-cli: warning: %1 picture(s) are damaged and were shown as far as their data went; the first: %2</translation>
    </message>
    <message>
        <source>veldrin-cli: warning: %1 existing thumbnail(s) were kept and are not used, the entries show the pictures instead (--thumbnails=overwrite renews them); the first: %2</source>
        <translation>veldrin-cli: warning: %1 existing thumbnail(s) were kept and are not used, the entries show the pictures instead (--thumbnails=overwrite renews them); the first: %2</translation>
    </message>
</context>
<context>
    <name>collect</name>
    <message>
        <source> エラー</source>
        <translation> Error</translation>
    </message>
    <message>
        <source>ファイル検索中... %1</source>
        <translation>Searching for files... %1</translation>
    </message>
</context>
<context>
    <name>frmColorSelect</name>
    <message>
        <source>色の設定</source>
        <translation>Choose colour</translation>
    </message>
    <message>
        <source>基本色</source>
        <translation>Basic colours</translation>
    </message>
    <message>
        <source>選択した色</source>
        <translation>Selected colour</translation>
    </message>
    <message>
        <source>色の作成</source>
        <translation>Mix a colour</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>frmFileSelect</name>
    <message>
        <source>フォルダ選択</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>ファイル名(&amp;N):</source>
        <translation>File &amp;name:</translation>
    </message>
    <message>
        <source>ファイルの種類(&amp;T):</source>
        <translation>Files of &amp;type:</translation>
    </message>
    <message>
        <source>フォルダ(&amp;F):</source>
        <translation>&amp;Folders:</translation>
    </message>
    <message>
        <source>ドライブ(&amp;V):</source>
        <translation>&amp;Volumes:</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ﾈｯﾄﾜｰｸﾄﾞﾗｲﾌﾞ(&amp;N)</source>
        <translation>Net&amp;work drive</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>処理対象フォルダ</source>
        <translation>Folder to list</translation>
    </message>
    <message>
        <source>処理対象のﾌｫﾙﾀﾞを指定</source>
        <translation>The folder whose pictures are listed</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ選択画面を表示</source>
        <translation>Opens the folder dialog</translation>
    </message>
    <message>
        <source>サブフォルダのファイルも検索</source>
        <translation>Search the subfolders too</translation>
    </message>
    <message>
        <source>対象ﾌｫﾙﾀﾞのｻﾌﾞﾌｫﾙﾀﾞからもﾌｧｲﾙを検索</source>
        <translation>Lists the files of the folder&apos;s subfolders as well</translation>
    </message>
    <message>
        <source>対象拡張子</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>処理対象ﾌｧｲﾙの拡張子を指定</source>
        <translation>The extensions of the files to list, separated by commas</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>あらかじめ指定された画像の拡張子をｾｯﾄ</source>
        <translation>Sets the usual picture extensions</translation>
    </message>
    <message>
        <source>HTMLタイトル取得</source>
        <translation>HTML titles</translation>
    </message>
    <message>
        <source>拡張子が html htm の時タイトルを取得してリンク部に表示</source>
        <translation>Shows the titles of html and htm files in their links</translation>
    </message>
    <message>
        <source>出力HTMLファイル名</source>
        <translation>Output HTML file</translation>
    </message>
    <message>
        <source>出力するHTMLﾌｧｲﾙ名を指定</source>
        <translation>The name of the HTML file to write</translation>
    </message>
    <message>
        <source>タイトル指定</source>
        <translation>Page title</translation>
    </message>
    <message>
        <source>HTMLのTITLEﾀｸﾞに出力する文字を指定（未指定時はｼｽﾃﾑが適当なﾀｲﾄﾙをつけます）</source>
        <translation>The text of the page&apos;s TITLE tag (when empty, the program makes one up)</translation>
    </message>
    <message>
        <source>出力HTML形式</source>
        <translation>Page type</translation>
    </message>
    <message>
        <source>そのまま表示</source>
        <translation>Pictures as they are</translation>
    </message>
    <message>
        <source>画像をそのまま表示</source>
        <translation>Shows the pictures themselves</translation>
    </message>
    <message>
        <source>サムネイル＆リンク</source>
        <translation>Thumbnails and links</translation>
    </message>
    <message>
        <source>画像をｻﾑﾈｲﾙ&amp;ﾘﾝｸとして表示</source>
        <translation>Shows thumbnails that link to the pictures</translation>
    </message>
    <message>
        <source>ファイル名＆リンク</source>
        <translation>File names and links</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名のﾘﾝｸﾘｽﾄを作成</source>
        <translation>Makes a list of links named after the files</translation>
    </message>
    <message>
        <source>画像サイズ（横×縦）</source>
        <translation>Picture size (W × H)</translation>
    </message>
    <message>
        <source>表示する画像の横幅</source>
        <translation>The width the pictures are shown at</translation>
    </message>
    <message>
        <source>表示する画像の縦幅</source>
        <translation>The height the pictures are shown at</translation>
    </message>
    <message>
        <source>サイズを正確に補正</source>
        <translation>Exact size</translation>
    </message>
    <message>
        <source>指定した画像サイズに画像を拡縮</source>
        <translation>Scales each picture to fit the size given</translation>
    </message>
    <message>
        <source>小さい画像を拡大表示</source>
        <translation>Enlarge small pictures</translation>
    </message>
    <message>
        <source>指定した画像ｻｲｽﾞより小さい画像を拡大</source>
        <translation>Enlarges pictures smaller than the size given</translation>
    </message>
    <message>
        <source>簡易サイズ補正タイプ</source>
        <translation>Simple size correction</translation>
    </message>
    <message>
        <source>ｻｲｽﾞを正確に補正しない場合または正確な補正に失敗した場合の補正方法</source>
        <translation>How the size is set when it is not made exact, or when making it exact fails</translation>
    </message>
    <message>
        <source>固定</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>画像ｻｲｽﾞに指定されたｻｲｽﾞに固定</source>
        <translation>Uses the size given as it is</translation>
    </message>
    <message>
        <source>横幅優先</source>
        <translation>By width</translation>
    </message>
    <message>
        <source>横幅を基準に補正</source>
        <translation>Keeps the width given and scales the height with it</translation>
    </message>
    <message>
        <source>縦幅優先</source>
        <translation>By height</translation>
    </message>
    <message>
        <source>縦幅を基準に補正</source>
        <translation>Keeps the height given and scales the width with it</translation>
    </message>
    <message>
        <source>テーブル化 （画像ファイル情報表示時は必須）</source>
        <translation>Table (needed for the file details)</translation>
    </message>
    <message>
        <source>ｻﾑﾈｲﾙをﾃｰﾌﾞﾙ化</source>
        <translation>Puts the thumbnails in a table</translation>
    </message>
    <message>
        <source>画像ファイル情報</source>
        <translation>File details</translation>
    </message>
    <message>
        <source>テーブル化表示時のみ有効</source>
        <translation>Only with a table</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>画像サイズ</source>
        <translation>Picture size</translation>
    </message>
    <message>
        <source>画像サイズを正確に補正した時のみ有効</source>
        <translation>Only with an exact size</translation>
    </message>
    <message>
        <source>Fileサイズ</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>最終更新日</source>
        <translation>Date of the last change</translation>
    </message>
    <message>
        <source>コメント欄</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>テキストエディタなどでコメントを入力しやすくします</source>
        <translation>Leaves a place for comments, to be typed into the page with a text editor</translation>
    </message>
    <message>
        <source>フォルダ名</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>最終更新時間</source>
        <translation>Time of the last change</translation>
    </message>
    <message>
        <source>横に並べる列数を指定</source>
        <translation>The number of columns side by side</translation>
    </message>
    <message>
        <source>列</source>
        <translation>columns</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>ﾃｰﾌﾞﾙのｾﾙの背景色を指定</source>
        <translation>The background colour of the table cells</translation>
    </message>
    <message>
        <source>文字色</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>ブラウザ背景色</source>
        <translation>Page background</translation>
    </message>
    <message>
        <source>ﾌﾞﾗｳｻﾞの背景色を指定</source>
        <translation>The background colour of the page</translation>
    </message>
    <message>
        <source>フレーム化</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>出力HTMLをﾌﾚｰﾑ化します</source>
        <translation>Wraps the list in a frame set</translation>
    </message>
    <message>
        <source>上下</source>
        <translation>Top and bottom</translation>
    </message>
    <message>
        <source>左右</source>
        <translation>Side by side</translation>
    </message>
    <message>
        <source>インデックスフレームの横幅</source>
        <translation>Index frame width</translation>
    </message>
    <message>
        <source>画像ﾌﾚｰﾑの横幅（%指定も可能です（例：50%））</source>
        <translation>The width of the frame (a percentage works too, such as 50%)</translation>
    </message>
    <message>
        <source>&lt;&lt;計算</source>
        <translation>&lt;&lt; Estimate</translation>
    </message>
    <message>
        <source>ｲﾝﾃﾞｯｸｽﾌﾚｰﾑの大まかな横幅を計算（画像サイズ(横)×ﾃｰﾌﾞﾙ列数＋余白）</source>
        <translation>Estimates the width of the index frame (picture width × table columns + margin)</translation>
    </message>
    <message>
        <source>サイズ制限</source>
        <translation>Size limit</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙｻｲｽﾞの合計値でHTMLﾌｧｲﾙを分割</source>
        <translation>Splits the HTML file by the total size of the files</translation>
    </message>
    <message>
        <source>制限無し</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>リンクファイル数を制限</source>
        <translation>Limit files per page</translation>
    </message>
    <message>
        <source>1つのHTMLﾌｧｲﾙにﾘﾝｸする画像数を制限</source>
        <translation>Limits the number of pictures on one HTML page</translation>
    </message>
    <message>
        <source>1つのHTMLﾌｧｲﾙにﾘﾝｸする画像数</source>
        <translation>The number of pictures on one HTML page</translation>
    </message>
    <message>
        <source>フォルダ毎にファイルを分割</source>
        <translation>One page per folder</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞ毎にHTMLﾌｧｲﾙを分割して作成</source>
        <translation>Makes a separate HTML page for each folder</translation>
    </message>
    <message>
        <source>並べ替え</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>ｿｰﾄしない</source>
        <translation>No sorting</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名（ﾌｫﾙﾀﾞ名を無視）</source>
        <translation>File name (ignoring folders)</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙｻｲｽﾞ</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>降順</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名を逆順に並べる（Z-&gt;A）</source>
        <translation>Sorts the file names in reverse (Z-&gt;A)</translation>
    </message>
    <message>
        <source>プログラムフォルダに出力</source>
        <translation>Write into the program folder</translation>
    </message>
    <message>
        <source>HTMLﾌｧｲﾙをﾌﾟﾛｸﾞﾗﾑのﾌｫﾙﾀﾞに出力</source>
        <translation>Writes the HTML files into the program&apos;s folder</translation>
    </message>
    <message>
        <source>相対フォルダ名指定リンク</source>
        <translation>Relative links</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞの位置が変わっても作成したHTMLﾌｧｲﾙがそのまま使用可能</source>
        <translation>The pages keep working when the folder moves</translation>
    </message>
    <message>
        <source>サムネイル用画像を作成</source>
        <translation>Make thumbnail files</translation>
    </message>
    <message>
        <source>ｻﾑﾈｲﾙ用画像を元画像と同一のﾌｫﾙﾀﾞに作成</source>
        <translation>Writes thumbnail files into the pictures&apos; folders</translation>
    </message>
    <message>
        <source>作成画像名付加文字列</source>
        <translation>Thumbnail name affix</translation>
    </message>
    <message>
        <source>作成する画像ﾌｧｲﾙに付加する名前（文字列）を指定</source>
        <translation>The text added to a picture&apos;s name to name its thumbnail</translation>
    </message>
    <message>
        <source>付加する場所</source>
        <translation>Where to add it</translation>
    </message>
    <message>
        <source>ファイル名の前</source>
        <translation>Before the name</translation>
    </message>
    <message>
        <source>作成画像名付加文字列をﾌｧｲﾙ名の前につける</source>
        <translation>Puts the affix before the file name</translation>
    </message>
    <message>
        <source>後ろ</source>
        <translation>After</translation>
    </message>
    <message>
        <source>作成画像名付加文字列をﾌｧｲﾙ名の後ろにつける</source>
        <translation>Puts the affix after the file name</translation>
    </message>
    <message>
        <source>圧縮モード</source>
        <translation>Scaling mode</translation>
    </message>
    <message>
        <source>画像を縮小する際のﾓｰﾄﾞ（通常はHALFTONEを指定）</source>
        <translation>How pictures are scaled down (usually HALFTONE)</translation>
    </message>
    <message>
        <source>圧縮率</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>JPEG圧縮率をセット（1% ～ 100%）</source>
        <translation>JPEG quality (1% to 100%)</translation>
    </message>
    <message>
        <source>％</source>
        <translation>%</translation>
    </message>
    <message>
        <source>プログレッシブ</source>
        <translation>Progressive</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｸﾞﾚｯｼﾌﾞJPEGにする</source>
        <translation>Writes progressive JPEG files</translation>
    </message>
    <message>
        <source>リスト作成(&amp;L)</source>
        <translation>Make &amp;list</translation>
    </message>
    <message>
        <source>ブラウザで表示(&amp;V)</source>
        <translation>&amp;View in browser</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞを開く(&amp;O)</source>
        <translation>&amp;Open folder...</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)</source>
        <translation>&amp;About VELDRIN</translation>
    </message>
    <message>
        <source>ﾎｰﾑﾍﾟｰｼﾞ(&amp;W)</source>
        <translation>&amp;Web page</translation>
    </message>
</context>
<context>
    <name>htmlgen</name>
    <message>
        <source>リストの作成を中断します。（途中まで作成したリストは出力します）</source>
        <translation>The list is stopped. (What has been made so far is written.)</translation>
    </message>
    <message>
        <source>処理中... %1/%2   %3</source>
        <translation>Processing... %1/%2   %3</translation>
    </message>
    <message>
        <source>処理中... %1% %2</source>
        <translation>Processing... %1% %2</translation>
    </message>
    <message>
        <source>メモリが不足しています。</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source> エラー</source>
        <translation> Error</translation>
    </message>
    <message>
        <source>ファイル名又は､パス名が不正です｡</source>
        <translation>The file name or the path name is not valid.</translation>
    </message>
    <message>
        <source>出力HTMLファイル名が指定されていません</source>
        <translation>No output HTML file name is given</translation>
    </message>
    <message>
        <source>ファイル（%1）が既に存在します。<byte value="xd"/>
上書きしますか？</source>
        <translation>The file %1 already exists.<byte value="xd"/>
Overwrite it?</translation>
    </message>
    <message>
        <source>ファイル検索中...</source>
        <translation>Searching for files...</translation>
    </message>
    <message>
        <source>ファイル検索中... %1</source>
        <translation>Searching for files... %1</translation>
    </message>
    <message>
        <source>対象ファイルは見つかりませんでした。</source>
        <translation>No files to list were found.</translation>
    </message>
    <message>
        <source>ソート中...</source>
        <translation>Sorting...</translation>
    </message>
    <message>
        <source>ソート中... %1</source>
        <translation>Sorting... %1</translation>
    </message>
    <message>
        <source>ファイル検索中に、他プロセスがファイル（%1）を作成しました。<byte value="xd"/>
上書きしますか？</source>
        <translation>While the files were searched, another program created the file %1.<byte value="xd"/>
Overwrite it?</translation>
    </message>
    <message>
        <source>ファイル（%1）を作成できませんでした。</source>
        <translation>The file %1 could not be written.</translation>
    </message>
    <message>
        <source>処理完了 %1/%2</source>
        <translation>Done %1/%2</translation>
    </message>
    <message>
        <source>ファイル（%1）を作成しました。<byte value="xd"/>
ブラウザで表示しますか？</source>
        <translation>The file %1 has been written.<byte value="xd"/>
Show it in the browser?</translation>
    </message>
    <message>
        <source>ファイルが開かれていません。（%1）</source>
        <translation>The file is not open. (%1)</translation>
    </message>
    <message>
        <source>検索するフォルダの外にあります（シンボリックリンクの先）</source>
        <translation>it lies outside the searched folder (reached through a symbolic link)</translation>
    </message>
    <message>
        <source>既存のサムネイル画像 %1 件を残したので元の画像を表示しています（上書きの質問に「はい」と答えると作り直します。最初: %2）</source>
        <translation>%1 existing thumbnail(s) were kept, so the entries show the pictures (answer Yes to the overwrite question to renew them; the first: %2)</translation>
    </message>
    <message>
        <source>サムネイル画像 %1 件を書き込めませんでした（最初: %2）</source>
        <translation>%1 thumbnail(s) could not be written (the first: %2)</translation>
    </message>
    <message>
        <source>%1 件の画像を JPEG に変換できませんでした（最初: %2）</source>
        <translation>%1 picture(s) could not be converted to JPEG (the first: %2)</translation>
    </message>
</context>
<context>
    <name>imageinfo</name>
    <message>
        <source>画像の形式を判別できません。</source>
        <translation>The picture format is not recognised.</translation>
    </message>
    <message>
        <source>TGA ファイルを読み込めません。</source>
        <translation>The TGA file cannot be read.</translation>
    </message>
    <message>
        <source>画像の大きさ（%1 x %2）が範囲外です。</source>
        <translation>The picture size (%1 x %2) is out of range.</translation>
    </message>
    <message>
        <source>画像情報取得エラー（%1）</source>
        <translation>Picture information error (%1)</translation>
    </message>
</context>
<context>
    <name>startup</name>
    <message>
        <source>オーバーフローしました。</source>
        <translation>Overflow.</translation>
    </message>
    <message>
        <source>0 で除算しました。</source>
        <translation>Division by zero.</translation>
    </message>
    <message>
        <source>インデックスが有効範囲にありません。</source>
        <translation>Subscript out of range.</translation>
    </message>
    <message>
        <source>ファイルが見つかりません。</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>パスが見つかりません。</source>
        <translation>Path not found.</translation>
    </message>
    <message>
        <source>書き込みできません。</source>
        <translation>Cannot write.</translation>
    </message>
    <message>
        <source>アクセスが拒否されました。</source>
        <translation>Access denied.</translation>
    </message>
    <message>
        <source>ディスクの空き容量が不足しています。</source>
        <translation>Not enough free disk space.</translation>
    </message>
    <message>
        <source>デバイス I/O エラーです。</source>
        <translation>Device I/O error.</translation>
    </message>
    <message>
        <source>ファイル名が不正です。</source>
        <translation>Bad file name.</translation>
    </message>
    <message>
        <source>ファイルにアクセスできません。</source>
        <translation>The file cannot be accessed.</translation>
    </message>
    <message>
        <source>%1（%2: %3）</source>
        <translation>%1 (%2: %3)</translation>
    </message>
</context>
<context>
    <name>thumbs</name>
    <message>
        <source>画像ファイルではありません（%1）</source>
        <translation>Not a picture file (%1)</translation>
    </message>
    <message>
        <source>画像ファイルが空です（%1）</source>
        <translation>The picture file is empty (%1)</translation>
    </message>
    <message>
        <source>JPEG を読み込めません: %1（%2）</source>
        <translation>The JPEG file cannot be read: %1 (%2)</translation>
    </message>
    <message>
        <source>画像を読み込めません: %1（%2）</source>
        <translation>The picture cannot be read: %1 (%2)</translation>
    </message>
    <message>
        <source>TGA ファイルを読み込めません（%1）</source>
        <translation>The TGA file cannot be read (%1)</translation>
    </message>
    <message>
        <source>&#x3000;サムネイル画像作成</source>
        <translation> - Thumbnails</translation>
    </message>
    <message>
        <source>%1が存在します。<byte value="xd"/>
現在のファイルを新しいファイルで上書きしますか？<byte value="xd"/>
（上書きしない場合サムネイル画像は使用されません）</source>
        <translation>%1 exists.<byte value="xd"/>
Overwrite the existing file with the new one?<byte value="xd"/>
(Without overwriting, the thumbnail is not used.)</translation>
    </message>
    <message>
        <source>名前が重複するファイルを全て上書きしますか？</source>
        <translation>Overwrite every file whose name clashes?</translation>
    </message>
    <message>
        <source>名前が重複するファイルは全て上書きせずに現在のファイルを残しますか？</source>
        <translation>Keep every existing file whose name clashes, without overwriting?</translation>
    </message>
    <message>
        <source>画像変換エラー（%1）</source>
        <translation>Picture conversion error (%1)</translation>
    </message>
    <message>
        <source>TGAファイルをJPEGファイルに変換しますか？<byte value="xd"/>
（圧縮率等はサムネイル用画像の設定を使用します）</source>
        <translation>Convert the TGA files to JPEG files?<byte value="xd"/>
(The quality and the other settings of the thumbnails are used.)</translation>
    </message>
    <message>
        <source>システムフォルダに「KestrumJPEG保存DLL」（ファイル名：&apos;SaveJPG.DLL&apos;）が存在しないので、<byte value="xd"/>
サムネイル用画像ファイル作成機能、TGA→JPEG変換機能は使用できません。<byte value="xd"/>
&apos;SaveJPG.DLL&apos;は、当ソフトの配布ファイルに同梱されていますので、システムフォルダにコピーしてください。<byte value="xd"/>
このコンピュータのシステムフォルダは &apos;%1です。</source>
        <translation>The system folder holds no &quot;KestrumJPEG save DLL&quot; (file name: &apos;SaveJPG.DLL&apos;), so<byte value="xd"/>
thumbnail files cannot be made and TGA files cannot be converted to JPEG.<byte value="xd"/>
&apos;SaveJPG.DLL&apos; comes with this program; copy it into the system folder.<byte value="xd"/>
The system folder of this computer is &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>&#x3000;DLLチェック</source>
        <translation> - Library check</translation>
    </message>
    <message>
        <source>ヘッダーが途中で切れています</source>
        <translation>the header is cut short</translation>
    </message>
    <message>
        <source>JPEG ファイルには大きすぎます</source>
        <translation>too large for a JPEG file</translation>
    </message>
    <message>
        <source>JPEG に圧縮できませんでした</source>
        <translation>JPEG encoding failed</translation>
    </message>
    <message>
        <source>データが途中で終わっているか壊れています</source>
        <translation>the data ends early or is damaged</translation>
    </message>
    <message>
        <source>最初のフレームが空です</source>
        <translation>the first frame is empty</translation>
    </message>
    <message>
        <source>ファイルに画像がありません</source>
        <translation>no picture in the file</translation>
    </message>
    <message>
        <source>画像が大きすぎます（%1: 展開に %2 MB が必要ですが、上限は %3 MB です）</source>
        <translation>The picture is too large (%1: decoding it needs %2 MB, the limit is %3 MB)</translation>
    </message>
    <message>
        <source>画像の大きさ（%1 x %2）が範囲外です。</source>
        <translation>The picture&apos;s size (%1 x %2) is out of range.</translation>
    </message>
    <message>
        <source>画像が大きすぎます（%1: %2 x %3）</source>
        <translation>The picture is too large (%1: %2 x %3)</translation>
    </message>
    <message>
        <source>メモリが不足しています。</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>画像の大きさが分かりません</source>
        <translation>the picture&apos;s size is not known</translation>
    </message>
    <message>
        <source>画像の形式を判別できません。</source>
        <translation>The picture&apos;s format cannot be told.</translation>
    </message>
    <message>
        <source>上書きしない答えで残しました</source>
        <translation>kept at the answer not to overwrite</translation>
    </message>
    <message>
        <source>HEIC、HEIF、TIFFファイルをJPEGファイルに変換しますか？<byte value="xd"/>
（ブラウザで表示できるようにします。圧縮率等はサムネイル用画像の設定を使用します）</source>
        <translation>Convert the HEIC, HEIF and TIFF files to JPEG files?<byte value="xd"/>
(So that a browser can show them. The quality and the other settings of the thumbnails are used.)</translation>
    </message>
    <message>
        <source>画像の大きさがヘッダーと合いません（%1 x %2）</source>
        <translation>The picture&apos;s size does not match its header (%1 x %2)</translation>
    </message>
    <message>
        <source>WebP のデータが壊れています</source>
        <translation>The WebP data is damaged</translation>
    </message>
</context>
<context>
    <name>veldrin::ui::FolderSelectDialog</name>
    <message>
        <source>AllFiles(*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>デバイスの準備ができていません。</source>
        <translation>The device is not ready.</translation>
    </message>
    <message>
        <source>ドライブ名変更エラー</source>
        <translation>Volume change error</translation>
    </message>
    <message>
        <source> エラー</source>
        <translation> Error</translation>
    </message>
    <message>
        <source>ネットワークの場所（%1）に接続しましたが、フォルダとして開けません。<byte value="xd"/>
ネットワークの場所をフォルダとして見せる機能（gvfs-fuse）が必要です。</source>
        <translation>Connected to the network location %1, but it cannot be opened as a folder.<byte value="xd"/>
That needs the support that shows network locations as folders (gvfs-fuse).</translation>
    </message>
    <message>
        <source>PictureFiles(*.gif *.jpg *.jpeg *.bmp *.heic *.heif *.avif *.webp *.tif *.tiff)</source>
        <translation>Picture files (*.gif *.jpg *.jpeg *.bmp *.heic *.heif *.avif *.webp *.tif *.tiff)</translation>
    </message>
</context>
<context>
    <name>veldrin::ui::MainWindow</name>
    <message>
        <source>キャンセル(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>設定ファイル（%1）を保存できませんでした。<byte value="xd"/>
設定を保存せずに終了しますか？</source>
        <translation>The settings file (%1) could not be saved.<byte value="xd"/>
Exit without saving the settings?</translation>
    </message>
    <message>
        <source> エラー</source>
        <translation> Error</translation>
    </message>
    <message>
        <source>&#x3000;サムネイル画像作成</source>
        <translation> - Thumbnails</translation>
    </message>
    <message>
        <source>サムネイル用画像ファイルは元画像ファイルと同一のフォルダに作成されます。<byte value="xd"/>
したがって、CD-ROMなどの読取専用媒体のリストを作成する際には画像ファイルが作成できません。<byte value="xd"/>
また、ファイル名の前後が「作成画像名付加文字列」と一致する場合、<byte value="xd"/>
そのファイルはリスト作成処理の対象外となります。<byte value="xd"/>
現在指定されている作成画像名付加文字列は&apos; %1 &apos; です。</source>
        <translation>Thumbnail files are written into the same folder as their pictures.<byte value="xd"/>
So no thumbnails can be made when listing read-only media such as a CD-ROM.<byte value="xd"/>
Also, a file whose name begins or ends with the thumbnail name affix<byte value="xd"/>
is left out of the list.<byte value="xd"/>
The thumbnail name affix is now &apos; %1 &apos;.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
※ 出力HTML形式を「サムネイル＆リンク」にしないと機能しませんのでご注意ください。</source>
        <translation><byte value="xd"/>
Note: this works only with the page type &quot;Thumbnails and links&quot;.</translation>
    </message>
    <message>
        <source>サムネイル用画像ファイル作成時はこのオプションは無視されます。</source>
        <translation>While thumbnail files are made, this option stays on.</translation>
    </message>
</context>
</TS>
