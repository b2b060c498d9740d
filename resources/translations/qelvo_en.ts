<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AppDelegate</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Qelvo 源代码</source>
        <translation>Qelvo Source Code</translation>
    </message>
    <message>
        <source>键盘快捷键</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
</context>
<context>
    <name>CardCommand</name>
    <message>
        <source>未知选项 %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>没能载入编码数据</source>
        <translation>the code data could not be loaded</translation>
    </message>
    <message>
        <source>“%1”在%2版中没有编码</source>
        <translation>&quot;%1&quot; has no code in the %2 version</translation>
    </message>
    <message>
        <source>“%1”里有%2版中没有编码的字，拼不出词组的编码</source>
        <translation>&quot;%1&quot; holds a character with no code in the %2 version, so its phrase code cannot be built</translation>
    </message>
    <message>
        <source>没能画出图片</source>
        <translation>the picture could not be drawn</translation>
    </message>
</context>
<context>
    <name>ImageOutput</name>
    <message>
        <source>写不了 .%1 格式的图片（文件名可以以 %2 结尾）</source>
        <translation>cannot write .%1 pictures (the name may end in %2)</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>命名管道</source>
        <translation>a named pipe</translation>
    </message>
    <message>
        <source>套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>不会覆盖 %1：它是%2，不是普通文件（写到标准输出请用 -o -）</source>
        <translation>will not overwrite %1: it is %2, not a regular file (use -o - for the standard output)</translation>
    </message>
    <message>
        <source>没能把图片编码为 %1：%2</source>
        <translation>could not encode the picture as %1: %2</translation>
    </message>
    <message>
        <source>无法写入标准输出：%1</source>
        <translation>cannot write the standard output: %1</translation>
    </message>
</context>
<context>
    <name>KZORAboutAppViewController</name>
    <message>
        <source>数据来源
86 版码表：rime-wubi 的 wubi86（GONG Chen、Yu Yuwei 整理，源自 ibus-table 与王永民的五笔字型），LGPL-3.0 许可
98 版码表：wubi98_U 3.1，公有领域（public domain）
字的读音、笔画与规范字级别：Unicode Unihan 数据库，© Unicode, Inc.，Unicode License
笔顺：hanzi-writer-data（源自 Make Me a Hanzi），Arphic Public License</source>
        <translation>Data sources
86 table: wubi86 of rime-wubi (compiled by GONG Chen and Yu Yuwei, from ibus-table and Wang Yongmin&apos;s Wubizixing), LGPL-3.0
98 table: wubi98_U 3.1, public domain
Readings, strokes and standard levels: the Unicode Unihan database, © Unicode, Inc., Unicode License
Stroke order: hanzi-writer-data (from Make Me a Hanzi), Arphic Public License</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About </translation>
    </message>
    <message>
        <source> 图标</source>
        <translation> icon</translation>
    </message>
</context>
<context>
    <name>KZORAppearanceVC</name>
    <message>
        <source>跟随系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>浅色主题</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色主题</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>设置主题</source>
        <translation>Appearance</translation>
    </message>
</context>
<context>
    <name>KZORCharacterFacts</name>
    <message>
        <source>通用规范一级字</source>
        <translation>Standard list, level 1</translation>
    </message>
    <message>
        <source>通用规范二级字</source>
        <translation>Standard list, level 2</translation>
    </message>
    <message>
        <source>通用规范三级字</source>
        <translation>Standard list, level 3</translation>
    </message>
</context>
<context>
    <name>KZORCharacterSplitView</name>
    <message>
        <source>横</source>
        <translation>horizontal</translation>
    </message>
    <message>
        <source>竖</source>
        <translation>vertical</translation>
    </message>
    <message>
        <source>撇</source>
        <translation>left-falling</translation>
    </message>
    <message>
        <source>点</source>
        <translation>dot</translation>
    </message>
    <message>
        <source>折</source>
        <translation>turning</translation>
    </message>
    <message>
        <source>左右型</source>
        <translation>left-right</translation>
    </message>
    <message>
        <source>上下型</source>
        <translation>top-bottom</translation>
    </message>
    <message>
        <source>杂合型</source>
        <translation>mixed</translation>
    </message>
    <message>
        <source>%1，%2 键</source>
        <translation>%1, key %2</translation>
    </message>
    <message>
        <source>键名 → %1</source>
        <translation>key name → %1</translation>
    </message>
    <message>
        <source>键名字根，连打四次 %1</source>
        <translation>key-name root: type %1 four times</translation>
    </message>
    <message>
        <source>单笔画 → %1</source>
        <translation>single stroke → %1</translation>
    </message>
    <message>
        <source>单笔画，%1 %1 加 L L</source>
        <translation>single stroke: %1 %1 then L L</translation>
    </message>
    <message>
        <source>首笔</source>
        <translation>first</translation>
    </message>
    <message>
        <source>次笔</source>
        <translation>second</translation>
    </message>
    <message>
        <source>末笔</source>
        <translation>last</translation>
    </message>
    <message>
        <source>%1%2，%3</source>
        <translation>%1 stroke %2, %3</translation>
    </message>
    <message>
        <source>看 %1 键的字根</source>
        <translation>See the roots of key %1</translation>
    </message>
    <message>
        <source>末笔 %1，%2 → %3</source>
        <translation>last %1, %2 → %3</translation>
    </message>
    <message>
        <source>末笔%1，%2，识别码 %3</source>
        <translation>last stroke %1, %2 shape, identification letter %3</translation>
    </message>
    <message>
        <source>识别码 %1</source>
        <translation>identification letter %1</translation>
    </message>
    <message>
        <source>暂无拆分</source>
        <translation>No split yet</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>拆分</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>拆分：暂无拆分</source>
        <translation>Split: none yet</translation>
    </message>
    <message>
        <source>报错</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>拆分有误？写信告诉我们</source>
        <translation>Split wrong? Write and tell us</translation>
    </message>
    <message>
        <source>拆分报错</source>
        <translation>Report the split</translation>
    </message>
    <message>
        <source>拆分：</source>
        <translation>Split: </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>KZORDrillAnswerView</name>
    <message>
        <source>（</source>
        <translation> (</translation>
    </message>
    <message>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <source>正确编码：</source>
        <translation>Correct code: </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>KZORDrillTypedView</name>
    <message>
        <source>已输入：无</source>
        <translation>Typed: nothing</translation>
    </message>
    <message>
        <source>已输入：</source>
        <translation>Typed: </translation>
    </message>
    <message>
        <source>（%1 不对）</source>
        <translation> (%1 wrong)</translation>
    </message>
</context>
<context>
    <name>KZORDrillViewController</name>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>离开练习</source>
        <translation>Leave Drill</translation>
    </message>
    <message>
        <source>确认或显示答案</source>
        <translation>Confirm or Show Answer</translation>
    </message>
    <message>
        <source>删去一个字母</source>
        <translation>Delete a Letter</translation>
    </message>
    <message>
        <source>这次练几个字</source>
        <translation>How many characters this time</translation>
    </message>
    <message>
        <source>%1个字</source>
        <translation>%1 characters</translation>
    </message>
    <message>
        <source>开始练习</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>在键盘上输入字的五笔编码，空格或回车确认（未输入时显示答案），Esc 离开</source>
        <translation>Type the character&apos;s Wubi code, then Space or Return (with nothing typed, they show the answer); Esc leaves</translation>
    </message>
    <message>
        <source>刚才错了，再来一次</source>
        <translation>Missed just now: try again</translation>
    </message>
    <message>
        <source>按任意键继续</source>
        <translation>Press any key to go on</translation>
    </message>
    <message>
        <source>练习完成</source>
        <translation>Drill Done</translation>
    </message>
    <message>
        <source>最慢的字（点按看详情）</source>
        <translation>Slowest characters (click for details)</translation>
    </message>
    <message>
        <source>再练错字</source>
        <translation>Drill the Misses</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source> 练习</source>
        <translation> drill</translation>
    </message>
    <message>
        <source>要输入的字</source>
        <translation>Character to type</translation>
    </message>
    <message>
        <source>判定</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>还没有收藏的字…
在字的详情里点星标收藏，收藏的字就会在这里练习。
现在可以先练：</source>
        <translation>No favourites yet…
Star a character on its detail page and it is drilled here.
For now, try:</translation>
    </message>
    <message>
        <source>这一组里还没有字。
现在可以先练：</source>
        <translation>This deck has no characters yet.
For now, try:</translation>
    </message>
    <message>
        <source>共 %1 字 · 今日待复习 %2 · 未练过 %3</source>
        <translation>%1 characters · %2 due today · %3 new</translation>
    </message>
    <message>
        <source>要输入的字：</source>
        <translation>Character to type: </translation>
    </message>
    <message>
        <source>刚才的「%1」也可以用%2 %3</source>
        <translation>&quot;%1&quot; just now also has the %2 %3</translation>
    </message>
    <message>
        <source>答案</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>不对，你输入的是 %1</source>
        <translation>Not quite: you typed %1</translation>
    </message>
    <message>
        <source>依次按 </source>
        <translation>Press </translation>
    </message>
    <message>
        <source>也可以用%1 %2</source>
        <translation>Also the %1 %2</translation>
    </message>
    <message>
        <source>正确率 %1%（%2/%3）</source>
        <translation>%1% right (%2/%3)</translation>
    </message>
    <message>
        <source>
每字用时中位数 </source>
        <translation>
Median time per character: </translation>
    </message>
    <message>
        <source>
错了 %1 个字：</source>
        <translation>
Missed %1: </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>，用时</source>
        <translation>, took </translation>
    </message>
    <message>
        <source>刚才跳过了，再来一次</source>
        <translation>Skipped just now: try again</translation>
    </message>
    <message>
        <source>
%1 个字，作答 %2 次</source>
        <translation>
%1 characters, %2 answers</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>这次练几张</source>
        <translation>How many cards this time</translation>
    </message>
    <message>
        <source>按数字键选出这个键上的字根（可选几个），空格或回车确认（未选时显示答案），Esc 离开</source>
        <translation>Press the numbers of the roots on this key (one or more), then Space or Return (with none chosen, they show the answer); Esc leaves</translation>
    </message>
    <message>
        <source>在键盘上按字根所在的键，空格或回车显示答案，Esc 离开</source>
        <translation>Press the key the root is on; Space or Return shows the answer; Esc leaves</translation>
    </message>
    <message>
        <source>字根表没能载入，暂时不能练习字根。
现在可以先练：</source>
        <translation>The root table could not be loaded, so roots cannot be drilled for now.
For now, try:</translation>
    </message>
    <message>
        <source>共 %1 张 · 今日待复习 %2 · 未练过 %3</source>
        <translation>%1 cards · %2 due today · %3 new</translation>
    </message>
    <message>
        <source>选出字根的键：</source>
        <translation>Key to choose roots for: </translation>
    </message>
    <message>
        <source>要按键的字根：</source>
        <translation>Root to press the key of: </translation>
    </message>
    <message>
        <source>%1号，%2</source>
        <translation>number %1, %2</translation>
    </message>
    <message>
        <source>不对，你选的是 %1</source>
        <translation>Not quite: you chose %1</translation>
    </message>
    <message>
        <source>%1 键上的是 </source>
        <translation>On key %1: </translation>
    </message>
    <message>
        <source>按 </source>
        <translation>Press </translation>
    </message>
    <message>
        <source>拆分：</source>
        <translation>Split: </translation>
    </message>
    <message>
        <source>
%1 张，作答 %2 次</source>
        <translation>
%1 cards, %2 answers</translation>
    </message>
    <message>
        <source>
每张用时中位数 </source>
        <translation>
Median time per card: </translation>
    </message>
    <message>
        <source>
错了 %1 张：</source>
        <translation>
Missed %1: </translation>
    </message>
    <message>
        <source>
最慢：</source>
        <translation>
Slowest: </translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>这次练几个词</source>
        <translation>How many words this time</translation>
    </message>
    <message>
        <source>在键盘上输入词的五笔编码，空格或回车确认（未输入时显示答案），Esc 离开</source>
        <translation>Type the word&apos;s Wubi code on the keyboard, Space or Return to confirm (shows the answer when nothing is typed), Esc to leave</translation>
    </message>
    <message>
        <source>共 %1 词 · 今日待复习 %2 · 未练过 %3</source>
        <translation>%1 words · %2 due today · %3 new</translation>
    </message>
    <message>
        <source>
每词用时中位数 </source>
        <translation>
Median time per word: </translation>
    </message>
    <message>
        <source>
错了 %1 个词：</source>
        <translation>
%1 words wrong: </translation>
    </message>
</context>
<context>
    <name>KZORFavoritesListVC</name>
    <message>
        <source>收藏夹</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>还没有收藏的字
在字的详情页点右上角的星标，就会收藏到这里</source>
        <translation>No favourites yet
Click the star at the top right of a character&apos;s page to keep it here</translation>
    </message>
</context>
<context>
    <name>KZORFavoritesTableView</name>
    <message>
        <source>取消收藏</source>
        <translation>Unstar</translation>
    </message>
</context>
<context>
    <name>KZORLearnDetailViewController</name>
    <message>
        <source>分享</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>支持86版和98版，简体和繁体词库</source>
        <translation>Wubi 86 and 98, simplified and traditional</translation>
    </message>
</context>
<context>
    <name>KZORLearnViewController</name>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>学习</source>
        <translation>Learn</translation>
    </message>
    <message>
        <source>对照</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>全码不同的字</source>
        <translation>Characters whose full codes differ</translation>
    </message>
    <message>
        <source>练习</source>
        <translation>Drill</translation>
    </message>
    <message>
        <source>练习统计</source>
        <translation>Drill Statistics</translation>
    </message>
    <message>
        <source>86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>今日待复习 %1</source>
        <translation>%1 due today</translation>
    </message>
    <message>
        <source>86版与98版的差异</source>
        <translation>Wubi 86 vs 98</translation>
    </message>
</context>
<context>
    <name>KZORMeViewController</name>
    <message>
        <source>86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>浅色主题</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色主题</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>选择五笔版本</source>
        <translation>Choose the Wubi Version</translation>
    </message>
    <message>
        <source>选择五笔版本，用于App显示默认的版本，以便更好的用户体验。</source>
        <translation>The version the program shows first.</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>更多学习</source>
        <translation>Further Reading</translation>
    </message>
    <message>
        <source>收藏夹:收藏的字,五笔版本:86版或98版,主题外观:暗黑or浅色,语言:跟随系统</source>
        <extracomment>Rows of the me tab, &quot;title:subtitle&quot; pairs joined by commas; a translation must keep the colons and commas as separators and use none inside a text.</extracomment>
        <translation>Favourites:Starred characters,Wubi Version:86 or 98,Appearance:Dark or light,Language:System</translation>
    </message>
    <message>
        <source>应用内评分:欢迎给%1打评分！,网站评价:欢迎给%1写评论!,分享给朋友:与身边的好友一起学习！</source>
        <extracomment>Rows of the me tab, as above; %1 is the program&apos;s name.</extracomment>
        <translation>Rate %1:Give %1 a rating!,Review Online:Write a review of %1!,Share with Friends:Learn together with friends!</translation>
    </message>
    <message>
        <source>意见反馈:欢迎到网站提需求或bug问题,邮件联系:如有问题欢迎来信,隐私条款:用户使用服务协议,开源地址:现已开源代码，欢迎关注,更多关注:欢迎访问作者博客,更多学习:更多开发者内容推荐,关于应用:%1</source>
        <extracomment>Rows of the me tab, as above; %1 is the program&apos;s name.</extracomment>
        <translation>Feedback:Ideas and bug reports on the website,Email Us:Write to us with any question,Privacy Policy:Terms of use,Source Code:The code is open - come and look,Author&apos;s Blog:Visit the author&apos;s blog,Further Reading:More from developers,About:%1</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>程序的文字所用的语言，选后立即生效。</source>
        <translation>The language of the program&apos;s texts; it changes at once.</translation>
    </message>
</context>
<context>
    <name>KZORModel</name>
    <message>
        <source>86版</source>
        <translation>All</translation>
    </message>
    <message>
        <source>86一级简码</source>
        <translation>1-Key</translation>
    </message>
    <message>
        <source>86二级简码</source>
        <translation>2-Key</translation>
    </message>
    <message>
        <source>86三级编码</source>
        <translation>3-Key</translation>
    </message>
    <message>
        <source>86四级编码</source>
        <translation>4-Key</translation>
    </message>
    <message>
        <source>98版</source>
        <translation>All</translation>
    </message>
    <message>
        <source>98一级简码</source>
        <translation>1-Key</translation>
    </message>
    <message>
        <source>98二级简码</source>
        <translation>2-Key</translation>
    </message>
    <message>
        <source>98三级编码</source>
        <translation>3-Key</translation>
    </message>
    <message>
        <source>98四级编码</source>
        <translation>4-Key</translation>
    </message>
</context>
<context>
    <name>KZOROtherVersionView</name>
    <message>
        <source>86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>全码不同</source>
        <translation>Full codes differ</translation>
    </message>
    <message>
        <source>简码 %1 仅%2</source>
        <translation>Short code %1 only in %2</translation>
    </message>
    <message>
        <source>%1无此字</source>
        <translation>Not in %1</translation>
    </message>
    <message>
        <source>与%1相同</source>
        <translation>Same as %1</translation>
    </message>
    <message>
        <source>打开%1</source>
        <translation>Open %1</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>KZORPracticePlot</name>
    <message>
        <source>近%1天的练习</source>
        <translation>Drills of the last %1 days</translation>
    </message>
    <message>
        <source>还没有练习</source>
        <translation>No drills yet</translation>
    </message>
    <message>
        <source>%1天里复习%2次，正确率%3%</source>
        <translation>%2 reviews in %1 days, %3% right</translation>
    </message>
    <message>
        <source>复习次数</source>
        <translation>Reviews</translation>
    </message>
    <message>
        <source>正确率</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
</context>
<context>
    <name>KZORPracticeStatsViewController</name>
    <message>
        <source>练习统计 · 86版</source>
        <translation>Drill Statistics · Wubi 86</translation>
    </message>
    <message>
        <source>练习统计 · 98版</source>
        <translation>Drill Statistics · Wubi 98</translation>
    </message>
    <message>
        <source>近 %1 天</source>
        <translation>Last %1 days</translation>
    </message>
    <message>
        <source>各级掌握情况</source>
        <translation>Learned by deck</translation>
    </message>
    <message>
        <source>复习间隔达到 %1 天的字算作已掌握</source>
        <translation>A character counts as learned once its review interval reaches %1 days</translation>
    </message>
    <message>
        <source>还没有练习。在学习页的“练习”里选一组字开始。</source>
        <translation>No drills yet. Pick a deck under &quot;Drill&quot; on the Learn tab to start.</translation>
    </message>
    <message>
        <source>复习 %1 次，正确率 %2%</source>
        <translation>%1 reviews, %2% right</translation>
    </message>
    <message>
        <source>%1&#x3000;已掌握 %2 / %3</source>
        <translation>%1   %2 / %3 learned</translation>
    </message>
</context>
<context>
    <name>KZORReverseRowsModel</name>
    <message>
        <source>编码 </source>
        <translation>Code </translation>
    </message>
    <message>
        <source>更多…</source>
        <translation>More…</translation>
    </message>
    <message>
        <source>更多…，还有 %1 个</source>
        <translation>More…, %1 left</translation>
    </message>
</context>
<context>
    <name>KZORSearchResultModel</name>
    <message>
        <source>更多…</source>
        <translation>More…</translation>
    </message>
</context>
<context>
    <name>KZORSearchViewController</name>
    <message>
        <source>单字</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>词组</source>
        <translation>Phrase</translation>
    </message>
    <message>
        <source>86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>分享</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>单字或词组 (Ctrl+T)</source>
        <translation>Character or phrase (Ctrl+T)</translation>
    </message>
    <message>
        <source>86版或98版 (Ctrl+8, Ctrl+9)</source>
        <translation>Wubi 86 or 98 (Ctrl+8, Ctrl+9)</translation>
    </message>
    <message>
        <source>v86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>v98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>单词或词组</source>
        <translation>Character or Phrase</translation>
    </message>
    <message>
        <source>输入汉字或词组</source>
        <translation>Type a character or phrase</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>查询结果</source>
        <translation>Search results</translation>
    </message>
</context>
<context>
    <name>KZORShareFooterView</name>
    <message>
        <source>长按识别二维码下载</source>
        <translation>Scan the QR code to download </translation>
    </message>
    <message>
        <source>支持86版和98版，简体和繁体词库</source>
        <translation>Wubi 86 and 98, simplified and traditional</translation>
    </message>
</context>
<context>
    <name>KZORVersionDifferenceDelegate</name>
    <message>
        <source> 86版 </source>
        <translation> 86 </translation>
    </message>
    <message>
        <source> 98版 </source>
        <translation> 98 </translation>
    </message>
</context>
<context>
    <name>KZORVersionDifferenceModel</name>
    <message>
        <source>%1，86版 %2，98版 %3</source>
        <translation>%1, Wubi 86 %2, Wubi 98 %3</translation>
    </message>
</context>
<context>
    <name>KZORVersionDifferenceViewController</name>
    <message>
        <source>86版与98版的差异</source>
        <translation>Wubi 86 vs 98</translation>
    </message>
    <message>
        <source>只看最常用的%1字</source>
        <translation>Only the %1 most common</translation>
    </message>
    <message>
        <source>共 %1 字</source>
        <translation>%1 characters</translation>
    </message>
</context>
<context>
    <name>KZORVersionHomeViewController</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>KZORWordDetailParts</name>
    <message>
        <source>分享</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>在线词典</source>
        <translation>Online Dictionary</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source> 86版 </source>
        <translation> 86 </translation>
    </message>
    <message>
        <source> 98版 </source>
        <translation> 98 </translation>
    </message>
    <message>
        <source>编码：</source>
        <translation>Code: </translation>
    </message>
    <message>
        <source>-86版</source>
        <translation>-Wubi86</translation>
    </message>
    <message>
        <source>-98版</source>
        <translation>-Wubi98</translation>
    </message>
    <message>
        <source>%1 · %2 键</source>
        <translation>%1 · key %2</translation>
    </message>
    <message>
        <source> 拆分报错：%1（%2）</source>
        <translation> split report: %1 (%2)</translation>
    </message>
    <message>
        <source>86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>字：</source>
        <translation>Character: </translation>
    </message>
    <message>
        <source>版本：</source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>拆分：</source>
        <translation>Split: </translation>
    </message>
</context>
<context>
    <name>KZORWordFactsView</name>
    <message>
        <source>%1画</source>
        <translation>%1 strokes</translation>
    </message>
    <message>
        <source>《通用规范汉字表》%1</source>
        <translation>Table of General Standard Chinese Characters: %1</translation>
    </message>
    <message>
        <source>简体</source>
        <translation>Simplified</translation>
    </message>
    <message>
        <source>繁体</source>
        <translation>Traditional</translation>
    </message>
</context>
<context>
    <name>KZORWordListViewController</name>
    <message>
        <source>随机排序</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>随机排序 (F5)</source>
        <translation>Shuffle (F5)</translation>
    </message>
</context>
<context>
    <name>MainInterface</name>
    <message>
        <source>五笔86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>五笔98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>学习</source>
        <extracomment>The learning tab&apos;s title and its name in the tab bar.</extracomment>
        <translation>Learn</translation>
    </message>
    <message>
        <source>我的</source>
        <extracomment>The me tab (the user&apos;s own settings and favourites): its title and tab name.</extracomment>
        <translation>Me</translation>
    </message>
</context>
<context>
    <name>RVAdvancelDetailViewController</name>
    <message>
        <source>更多学习</source>
        <translation>Further Reading</translation>
    </message>
</context>
<context>
    <name>RVCommonAPI</name>
    <message>
        <source> 是一款五笔学习的工具，支持86版和98版，简体和繁体字显示！30000+词库，满足你五笔求知欲望！让大家在零碎时间也可以快速和简单的学习get! </source>
        <translation> is a tool for learning Wubi, versions 86 and 98, simplified and traditional! 30,000+ words for every Wubi question! Learn quickly and easily in spare moments! </translation>
    </message>
    <message>
        <source>下载链接：</source>
        <translation>Download: </translation>
    </message>
    <message>
        <source> 为一款五笔学习的工具，不断努力打造更多更好方式呈现更有趣的知识，让大家在零碎时间也可以快速和简单的学习get! 
 
1、30000+词库，满足你五笔求知欲望！
2、支持86版和98版，简体和繁体字显示！</source>
        <translation> is a tool for learning Wubi that keeps finding better ways to make it fun, so anyone can learn quickly and easily in spare moments! 
 
1. 30,000+ words for every Wubi question!
2. Versions 86 and 98, simplified and traditional!</translation>
    </message>
    <message>
        <source>没有找到邮件程序</source>
        <translation>No Mail Program Found</translation>
    </message>
    <message>
        <source>这台电脑上没有可以写邮件的程序。欢迎用任何邮箱写信到：
</source>
        <translation>This computer has no program for writing mail. You are welcome to write from any mailbox to:
</translation>
    </message>
    <message>
        <source>复制邮件地址</source>
        <translation>Copy Address</translation>
    </message>
    <message>
        <source>已复制邮件地址</source>
        <translation>Address Copied</translation>
    </message>
    <message>
        <source>好</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>欢迎来信，写下你的问题吧</source>
        <translation>Thanks for writing: tell us your question</translation>
    </message>
    <message>
        <source>
 当前</source>
        <translation>
 Current </translation>
    </message>
    <message>
        <source>版本：</source>
        <translation> version: </translation>
    </message>
    <message>
        <source>， 系统版本：</source>
        <translation>, system version: </translation>
    </message>
    <message>
        <source>， 设备信息：</source>
        <translation>, device: </translation>
    </message>
    <message>
        <source>复制邮件内容</source>
        <translation>Copy Mail Text</translation>
    </message>
    <message>
        <source>已复制邮件内容</source>
        <translation>Mail Text Copied</translation>
    </message>
</context>
<context>
    <name>RVPageTitleView</name>
    <message>
        <source>分类</source>
        <translation>Categories</translation>
    </message>
</context>
<context>
    <name>RVRefreshControl</name>
    <message>
        <source>正在随机排序…</source>
        <translation>Shuffling…</translation>
    </message>
    <message>
        <source>松开即可随机排序</source>
        <translation>Release to shuffle</translation>
    </message>
    <message>
        <source>下拉随机排序</source>
        <translation>Pull down to shuffle</translation>
    </message>
</context>
<context>
    <name>RVSharePicture::RVSharePicture</name>
    <message>
        <source>图片已达最大高度，其后 %1 行未画出</source>
        <translation>The picture reached its largest height; %1 more rows are not drawn</translation>
    </message>
</context>
<context>
    <name>SearchTextLimit</name>
    <message>
        <source>放入后共 %1 字，超过搜索框的上限 %2 字，没有放入</source>
        <translation>Not pasted: that would make %1 characters, more than the search field&apos;s %2</translation>
    </message>
</context>
<context>
    <name>card::CardUsage</name>
    <message>
        <source>
把 WORD 详情页的分享图片写到 FILE.png：字与它的编码标签和资料，每个编码一行及其按键，
还有带下载页二维码的页脚。WORD 是一个字或一个词组，词组的编码由其中各字的编码按词组规则
组成。不需要显示器。

  --98        用98版（默认86版）
  -o FILE     图片写到哪里；后缀决定格式（.png、.jpg……），- 把 PNG 写到标准输出
  -h, --help  打印这段帮助
  --          选项到此为止：以 - 开头的 WORD 放在它后面

退出状态：图片写出时为 0；WORD 在这个版本中没有编码、编码数据无法载入或文件无法写出时为 1
（并说明原因）；参数缺少或未知时为 2（并打印用法）。
</source>
        <translation>
Writes the share picture of WORD&apos;s detail to FILE.png: the word with its code badges
and facts, one row per code with its keys, and the footer with the QR code of the
download page. WORD is a character or a phrase, whose code the phrase rule builds
from its characters&apos; codes. Needs no display.

  --98        use the 98 version (default: 86)
  -o FILE     where to write the picture; its suffix picks the format (.png, .jpg,
              ...), and - writes a PNG to the standard output
  -h, --help  print this help
  --          end of options: a WORD that begins with - follows it

Exit status: 0 when the picture is written; 1 when WORD has no code in the version,
the dataset cannot be loaded or the file cannot be written (with a message); 2 for a
missing or unknown argument (with the usage line).
</translation>
    </message>
</context>
<context>
    <name>commandline::CommandLine</name>
    <message>
        <source>选项 %1 后面缺少值</source>
        <translation>option %1 needs a value</translation>
    </message>
    <message>
        <source>未知选项 %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>没有“%1”这个命令</source>
        <translation>no such command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>不认识的参数“%1”</source>
        <translation>unknown argument &quot;%1&quot;</translation>
    </message>
    <message>
        <source>help 只接受一个命令名</source>
        <translation>help takes one command name</translation>
    </message>
    <message>
        <source>
学习和查询五笔编码，86版与98版。不带命令时打开窗口；ADDRESS 在窗口中打开它所指的内容
（qelvo://word/好 一个字的详情，qelvo://search 查询），已有 Qelvo 在运行时交给它打开。

命令，都不需要显示器：
  lookup    打印字、词组或编码的五笔编码
  drill     在终端里按窗口的练习计划练习输入编码或字根的键
  split     打印字拆成的五笔字根，以及每个字根的键位
  strokes   把一个字的笔顺写成一条图片
  card      写出一个字详情页的分享图片
  help      打印这段帮助，或某个命令的帮助（qelvo help lookup）

  -h, --help  打印这段帮助
  --version   打印版本

退出状态：成功时为 0；命令或选项未知时为 2（并打印用法）；其余见各命令的帮助。
</source>
        <translation>
Learn and look up Wubi codes, 86 and 98 versions. Without a command, opens the
window; an ADDRESS opens what it names there (qelvo://word/好 a word&apos;s detail,
qelvo://search the search), in the Qelvo already running if there is one.

Commands, which need no display:
  lookup    print the Wubi codes of characters, phrases or codes
  drill     practise typing codes, or the roots&apos; keys, in the terminal, on the
            window&apos;s schedule
  split     print characters split into their Wubi roots, each on its key
  strokes   write a character&apos;s stroke order as a strip of pictures
  card      write the share picture of a word&apos;s detail
  help      print this help, or a command&apos;s (qelvo help lookup)

  -h, --help  print this help
  --version   print the version

Exit status: 0 on success; 2 for an unknown command or option (with the usage);
each command&apos;s help tells the rest.
</translation>
    </message>
</context>
<context>
    <name>kit::ImageViewer</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>上一张</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一张</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>第 %1 张，共 %2 张</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>kit::InAppBrowser</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>在浏览器中打开</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>无法打开这个网页</source>
        <translation>This page could not be opened</translation>
    </message>
    <message>
        <source>请检查网络连接后重新载入，或者复制地址，在浏览器中打开。</source>
        <translation>Check the network connection and reload, or copy the address and open it in a browser.</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>Copy Address</translation>
    </message>
    <message>
        <source>重新载入</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>已复制地址</source>
        <translation>Address Copied</translation>
    </message>
    <message>
        <source>正在载入…</source>
        <translation>Loading…</translation>
    </message>
</context>
<context>
    <name>kit::NavigationBar</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>kit::NavigationController</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>kit::RegularFile</name>
    <message numerus="yes">
        <source>File too large (more than %n bytes)</source>
        <translation>
            <numerusform>File too large (more than %n bytes)</numerusform>
            <numerusform>File too large (more than %n bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Not a regular file</translation>
    </message>
</context>
<context>
    <name>kit::SaveFailures</name>
    <message>
        <source>收藏没能保存到云端文件 %1</source>
        <translation>Favourites could not be saved to the cloud file %1</translation>
    </message>
    <message>
        <source>设置没能保存到 %1</source>
        <translation>Settings could not be saved to %1</translation>
    </message>
    <message>
        <source>练习记录没能保存到 %1</source>
        <translation>Drill records could not be saved to %1</translation>
    </message>
</context>
<context>
    <name>kit::ShareSheet</name>
    <message>
        <source>分享</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>分享图片</source>
        <translation>Picture to share</translation>
    </message>
    <message>
        <source>存储为 PNG 图片…</source>
        <translation>Save as PNG…</translation>
    </message>
    <message>
        <source>拷贝图片</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>用看图程序打开</source>
        <translation>Open in Image Viewer</translation>
    </message>
    <message>
        <source>拷贝文字和链接</source>
        <translation>Copy Text and Link</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>存储图片</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>已存储到 </source>
        <translation>Saved to </translation>
    </message>
    <message>
        <source>存储失败：</source>
        <translation>Could not save: </translation>
    </message>
    <message>
        <source>图片已拷贝到剪贴板</source>
        <translation>Picture copied to the clipboard</translation>
    </message>
    <message>
        <source>文字已拷贝到剪贴板</source>
        <translation>Text copied to the clipboard</translation>
    </message>
    <message>
        <source>无法打开：</source>
        <translation>Could not open: </translation>
    </message>
    <message>
        <source>已在看图程序中打开</source>
        <translation>Opened in the image viewer</translation>
    </message>
    <message>
        <source>无法打开：没有可用的看图程序</source>
        <translation>Could not open: no image viewer is available</translation>
    </message>
</context>
<context>
    <name>kit::ShortcutOverview</name>
    <message>
        <source>标签页</source>
        <translation>Tabs</translation>
    </message>
    <message>
        <source>当前画面</source>
        <translation>This screen</translation>
    </message>
    <message>
        <source>键盘快捷键</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>这里没有键盘命令</source>
        <translation>No keyboard commands here</translation>
    </message>
</context>
<context>
    <name>kit::StoreReview</name>
    <message>
        <source>给 Qelvo 评分</source>
        <translation>Rate Qelvo</translation>
    </message>
    <message>
        <source>喜欢 Qelvo 吗？</source>
        <translation>Enjoying Qelvo?</translation>
    </message>
    <message>
        <source>轻点星星为它评分。</source>
        <translation>Click a star to rate it.</translation>
    </message>
    <message>
        <source>%1 星</source>
        <translation>%1 stars</translation>
    </message>
    <message>
        <source>评分已记下，只保存在这台电脑上，不会发送出去。</source>
        <translation>Rating noted. It stays on this computer and is sent nowhere.</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>以后再说</source>
        <translation>Not Now</translation>
    </message>
</context>
<context>
    <name>kit::TabBar</name>
    <message>
        <source>标签栏</source>
        <translation>Tab bar</translation>
    </message>
</context>
<context>
    <name>kit::ViewController</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kit::translations</name>
    <message>
        <source>用法：</source>
        <translation>usage: </translation>
    </message>
</context>
<context>
    <name>launcher</name>
    <message>
        <source>无法写出帮助：%1</source>
        <translation>cannot write the help: %1</translation>
    </message>
    <message>
        <source>无法写出版本：%1</source>
        <translation>cannot write the version: %1</translation>
    </message>
</context>
<context>
    <name>practice::Deck</name>
    <message>
        <source>常用500字</source>
        <translation>Top 500</translation>
    </message>
    <message>
        <source>常用1500字</source>
        <translation>Top 1500</translation>
    </message>
    <message>
        <source>常用3500字</source>
        <translation>Top 3500</translation>
    </message>
    <message>
        <source>一级简码</source>
        <translation>1-key codes</translation>
    </message>
    <message>
        <source>二级简码</source>
        <translation>2-key codes</translation>
    </message>
    <message>
        <source>三级编码</source>
        <translation>3-key codes</translation>
    </message>
    <message>
        <source>四级编码</source>
        <translation>4-key codes</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>键位选字根</source>
        <translation>Roots by key</translation>
    </message>
    <message>
        <source>字根练习</source>
        <translation>Root keys</translation>
    </message>
    <message>
        <source>常用二字词</source>
        <translation>Common two-character words</translation>
    </message>
    <message>
        <source>常用多字词</source>
        <translation>Common longer words</translation>
    </message>
</context>
<context>
    <name>practice::DrillCommand</name>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>86版</source>
        <translation>Wubi 86</translation>
    </message>
    <message>
        <source>98版</source>
        <translation>Wubi 98</translation>
    </message>
    <message>
        <source>对</source>
        <translation>right</translation>
    </message>
    <message>
        <source>跳过，应为 </source>
        <translation>skipped, it is </translation>
    </message>
    <message>
        <source>错，应为 </source>
        <translation>wrong, it is </translation>
    </message>
    <message>
        <source>，也可以用</source>
        <translation>, also the </translation>
    </message>
    <message>
        <source>没有练习任何卡片</source>
        <translation>No cards practised</translation>
    </message>
    <message>
        <source>练习 %1 张卡，%2 次作答，首次答对 %3 张，正确率 %4%，中位用时 %5</source>
        <translation>%1 cards, %2 answers, %3 right the first time, %4% right, median time %5</translation>
    </message>
    <message>
        <source>练习 %1 张卡，对 %2 张，正确率 %3%，中位用时 %4</source>
        <translation>%1 cards, %2 right, %3% right, median time %4</translation>
    </message>
    <message>
        <source>最慢：</source>
        <translation>Slowest: </translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>没答对：</source>
        <translation>Missed: </translation>
    </message>
    <message>
        <source>%1（%2）：今天到期 %3 张，新卡 %4 张，共 %5 张</source>
        <translation>%1 (%2): %3 due today, %4 new, %5 in all</translation>
    </message>
    <message>
        <source>未知选项 %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>多出的参数“%1”</source>
        <translation>unexpected argument &quot;%1&quot;</translation>
    </message>
    <message>
        <source>没有“%1”这个卡组；卡组有 %2</source>
        <translation>no deck &quot;%1&quot;; the decks are %2</translation>
    </message>
    <message>
        <source>卡数要是 1 到 %1 的整数，不是“%2”</source>
        <translation>the count must be a whole number from 1 to %1, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>qelvo drill: 没能载入编码数据
</source>
        <translation>qelvo drill: the code data could not be loaded
</translation>
    </message>
    <message>
        <source>“%1”里没有%2能练习的单字。可以练习的卡组：
</source>
        <translation>&quot;%1&quot; has no characters of %2 to practise. Decks you can practise:
</translation>
    </message>
    <message>
        <source>  %1  %2（%3 张）
</source>
        <translation>  %1  %2 (%3 cards)
</translation>
    </message>
    <message>
        <source>[再来] </source>
        <translation>[again] </translation>
    </message>
    <message>
        <source>qelvo drill: 读不了标准输入
</source>
        <translation>qelvo drill: cannot read the standard input
</translation>
    </message>
    <message>
        <source>qelvo drill: 输入中有一行超过 %1 MiB
</source>
        <translation>qelvo drill: a line of the input is longer than %1 MiB
</translation>
    </message>
    <message>
        <source>qelvo drill: 写不了输出
</source>
        <translation>qelvo drill: cannot write the output
</translation>
    </message>
    <message>
        <source>qelvo drill: 练习记录没能写入 %1
</source>
        <translation>qelvo drill: the practice records could not be written to %1
</translation>
    </message>
    <message>
        <source>qelvo drill: 设置没能保存
</source>
        <translation>qelvo drill: the settings could not be saved
</translation>
    </message>
    <message>
        <source>（</source>
        <translation> (</translation>
    </message>
    <message>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <source>
拆分：</source>
        <translation>
Split: </translation>
    </message>
    <message>
        <source>  选出这个键上的字根：</source>
        <translation>  Choose the roots on this key: </translation>
    </message>
    <message>
        <source>--deck、--roots 和 --keys 只能选一个</source>
        <translation>only one of --deck, --roots and --keys</translation>
    </message>
    <message>
        <source>“%1”里没有%2的字根：字根表没能载入。可以练习的卡组：
</source>
        <translation>&quot;%1&quot; has no roots of %2: the root table could not be loaded. Decks you can practise:
</translation>
    </message>
    <message>
        <source>
在终端里练习输入五笔编码。每张卡片打印一个字；输入它的一个编码（大小写均可）后回车，
或输入空行查看答案；发送转义序列的键（方向键）不算输入。练完 N 张卡、输入结束或按
Ctrl+C 时，练习结束并打印已作答卡片的小结。答错的卡片过几张后会再出现。每次作答都记在
与窗口相同的练习计划里（云端文件夹中的 practice.json），计划先挑到期的卡片，再挑新卡。

字根练习则练键盘上的字根：用 --roots 时每张卡片打印一个字根，输入它的键；用 --keys 时
每张卡片打印一个键和编号 1 到 6 的六个字根，输入属于这个键的字根的编号（&quot;25&quot; 或 &quot;2 5&quot;）。
一个字输错后，如果知道它的拆分，就以拆成的字根作提示。

  --98        用98版（默认86版）
  --deck ID   要练的卡组（默认 top500）：
                level1, level2, level3, level4   编码为该长度的字
                top500, top1500, top3500         最常用的字
                phrase2, phrase3                 最常用的二字词、多字词
                favorites                        收藏中的单字
                roots                            字根，输入它们的键（--roots）
                keyroots                         键，选出它们的字根（--keys）
  --roots     等于 --deck roots
  --keys      等于 --deck keyroots
  --count N   这次练习的卡数，1 到 1000（默认 20）
  -h, --help  打印这段帮助

退出状态：练习结束后为 0；编码数据无法载入、卡组为空、输入或输出出错、输入中有一行超过
64 MiB，或练习计划、设置无法保存时为 1（并说明原因）；
选项或卡组未知、卡数不对时为 2（并打印用法）。
</source>
        <translation>
Practises typing Wubi codes in the terminal. Each card prints a character; type one
of its codes (either case) and Return, or an empty line to see the answer; keys that
send escape sequences (the arrows) type nothing. The session ends after N cards, at
the end of the input or at Ctrl+C, with a summary of the cards answered. Cards missed
come back a few cards later. Every answer is kept in the same practice schedule as the
window&apos;s (practice.json in the cloud folder), which picks the cards due first, then
new ones.

The root drill practises the keyboard&apos;s roots (字根) instead: with --roots each card
prints a root, and its key is typed; with --keys each card prints a key and six roots
numbered 1 to 6, and the numbers of that key&apos;s roots are typed (&quot;25&quot; or &quot;2 5&quot;).
After a character typed wrong, its split into roots is the hint, where one is known.

  --98        use the 98 version (default: 86)
  --deck ID   the deck to practise (default: top500):
                level1, level2, level3, level4   characters with a code of that length
                top500, top1500, top3500         the most used characters
                phrase2, phrase3                 the most typed phrases of two characters, of three or more
                favorites                        the single characters of the favourites
                roots                            the roots, their keys typed (--roots)
                keyroots                         the keys, their roots chosen (--keys)
  --roots     the same as --deck roots
  --keys      the same as --deck keyroots
  --count N   cards in the session, 1 to 1000 (default: 20)
  -h, --help  print this help

Exit status: 0 after a session; 1 when the dataset cannot be loaded, the deck is
empty, the input or output fails, a line of the input is longer than 64 MiB, or the
schedule or the preferences cannot be saved (with a message);
2 for an unknown option or deck or a bad count (with the usage line).
</translation>
    </message>
</context>
<context>
    <name>practice::DrillSession</name>
    <message>
        <source>一级简码</source>
        <translation>1-key short code</translation>
    </message>
    <message>
        <source>二级简码</source>
        <translation>2-key short code</translation>
    </message>
    <message>
        <source>三级简码</source>
        <translation>3-key short code</translation>
    </message>
    <message>
        <source>，识别码 </source>
        <translation>, identification letter </translation>
    </message>
</context>
<context>
    <name>search::LookupCommand</name>
    <message>
        <source>
逐字打印 TEXT 中每个字的五笔编码，每字一行。加 --phrase 时每个 TEXT 当作一个词组，
打印一行按词组规则组成的编码。没有 TEXT 时，逐行查询标准输入，每行的结果在等待下一行
之前写出。一行最长 64 MiB，更长的一行会结束命令。

  --98        用98版（默认86版）
  --phrase    把每个 TEXT 当作一个词组查询
  --code      把每个 TEXT 当作五笔编码（一到四个 a-y 的字母）查询：先列出这个编码的字，
              再列出编码以它开头的字
  --json      每个 TEXT 打印一行：由 {&quot;word&quot;, &quot;codes&quot;} 对象组成的 JSON 数组
  -h, --help  打印这段帮助
  --          选项到此为止：其后都是 TEXT

每行依次是字、一个制表符和大写的编码，编码之间以空格分隔；反斜杠、制表符、换行和回车
写作 \\、\t、\n 和 \r，其他控制字符写作 \u 加四位十六进制数（\u001b）。
输出为 UTF-8；孤立的代理项写作 U+FFFD。

退出状态：每个查询都有回答时为 0；编码数据无法载入、标准输入无法读取或有一行过长、
输出无法写出时为 1（并在标准错误上说明）；选项未知或 --code 与 --phrase 同用时为 2
（并打印用法）。
</source>
        <translation>
Prints the Wubi codes of each character of TEXT, one row per character. With --phrase
each TEXT is one phrase and gets one row with the code built by the phrase rule.
Without TEXT, every line of the standard input is looked up the same way, and each
line&apos;s rows are written before the next line is waited for. A line may hold up to
64 MiB; a longer one ends the command.

  --98        use the 98 version (default: 86)
  --phrase    look each TEXT up as one phrase
  --code      look each TEXT up as a Wubi code (one to four letters a-y): the
              characters of that code, then those whose code begins with it
  --json      print one line per TEXT: a JSON array of {&quot;word&quot;, &quot;codes&quot;} objects
  -h, --help  print this help
  --          end of options: everything after it is TEXT

Rows are printed as the word, a tab and the codes in upper case, separated by spaces;
a backslash, tab, line feed or carriage return is written as \\, \t, \n or \r, and
any other control character as \u followed by four hex digits (\u001b).
Output is UTF-8; a lone surrogate is written as U+FFFD.

Exit status: 0 when every query was answered; 1 when the dataset could not be loaded,
the standard input could not be read or held a line too long, or the output could
not be written (with a message on standard error); 2 for an unknown option, or for
--code with --phrase (with the usage line).
</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>A message and what it is about, &quot;unknown option: --86&quot;.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>未知选项</source>
        <translation>unknown option</translation>
    </message>
    <message>
        <source>写不了输出</source>
        <translation>cannot write the output</translation>
    </message>
    <message>
        <source>--code 和 --phrase 不能同用</source>
        <translation>--code and --phrase cannot be combined</translation>
    </message>
    <message>
        <source>没能载入编码数据</source>
        <translation>the dataset could not be loaded</translation>
    </message>
    <message>
        <source>输入中有一行超过 %1 MiB</source>
        <translation>a line of the input is longer than %1 MiB</translation>
    </message>
    <message>
        <source>读不了输入</source>
        <translation>cannot read the input</translation>
    </message>
</context>
<context>
    <name>split::SplitCommand</name>
    <message>
        <source>逐字打印 TEXT 中每个字拆成的五笔字根（按书写顺序），附上每个字根的键位，编码以识别码
结尾时附上识别码。只列出字根合成的编码与字的编码相同的拆法。

  --98        98版（默认86版）
  --json      每行一个 JSON 对象
  -h, --help  这段说明

退出状态：每个字都有拆法时为 0；有字没有拆法或编码数据无法载入时为 1；用法错误时为 2。
</source>
        <translation>Prints each character of TEXT split into its Wubi roots, in writing order, with the key
of each root and the identification letter where the code ends in one. Only splits
whose roots encode to the character&apos;s code are shown.

  --98        the 98 version (default 86)
  --json      one JSON object a line
  -h, --help  this text

Exit status: 0 when every character has a split; 1 when some character has none or the
dataset could not be loaded; 2 on a usage error.
</translation>
    </message>
    <message>
        <source>没有要拆的字</source>
        <translation>no text to split</translation>
    </message>
    <message>
        <source>没能载入编码数据</source>
        <translation>the dataset could not be loaded</translation>
    </message>
    <message>
        <source>这个版本的程序没有拆分数据</source>
        <translation>this build has no splits</translation>
    </message>
    <message>
        <source>写不了输出</source>
        <translation>cannot write the output</translation>
    </message>
</context>
<context>
    <name>strokes::StrokeOrderPanel</name>
    <message>
        <source>笔顺</source>
        <translation>Stroke order</translation>
    </message>
    <message>
        <source>上一笔</source>
        <translation>Previous Stroke</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>下一笔</source>
        <translation>Next Stroke</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>播放或暂停</source>
        <translation>Play or Pause</translation>
    </message>
    <message>
        <source>第 %1 笔 / 共 %2 笔</source>
        <translation>Stroke %1 of %2</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>strokes::StrokesCommand</name>
    <message>
        <source>%1 后面缺少值</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>--size 取 32 到 1024 像素</source>
        <translation>--size takes 32 to 1024 pixels</translation>
    </message>
    <message>
        <source>未知选项 %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>一次写一个字，“%1”有 %2 个字</source>
        <translation>one character at a time; &quot;%1&quot; has %2</translation>
    </message>
    <message>
        <source>一次写一个字，多出了“%1”</source>
        <translation>one character at a time; &quot;%1&quot; is one too many</translation>
    </message>
    <message>
        <source>缺少 -o：要把图片写到哪个文件</source>
        <translation>missing -o: the file to write the picture to</translation>
    </message>
    <message>
        <source>缺少要写的字</source>
        <translation>missing the character to write</translation>
    </message>
    <message>
        <source>没有“%1”的笔顺数据</source>
        <translation>no stroke data for &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>strokes::StrokesUsage</name>
    <message>
        <source>
把 CHARACTER 笔顺的每一步写成一条从左到右的画格：第一格一笔，最后一格全部笔画，每格新添的
一笔为蓝色。不需要显示器。

  -o FILE.png     图片写到哪个文件；后缀决定格式（.png、.jpg……），- 把 PNG 写到标准输出
  --size PIXELS   每格的边长，32 到 1024（默认 160）
  --dark          深色外观
  -h, --help      打印这段帮助

退出状态：图片写出时为 0；这个字没有笔顺数据或图片无法写出时为 1（并说明原因）；用法错误，
例如多于一个字时为 2（并打印用法）。
</source>
        <translation>
Writes every step of CHARACTER&apos;s stroke order as one strip of frames, left to right:
the first frame with one stroke, the last with all of them, and the stroke that each
frame adds in blue. Needs no display.

  -o FILE.png     where to write the picture; its suffix picks the format (.png,
                  .jpg, ...), and - writes a PNG to the standard output
  --size PIXELS   the side of each frame, 32 to 1024 (default: 160)
  --dark          the dark appearance
  -h, --help      print this help

Exit status: 0 when the picture is written; 1 when there is no stroke data for the
character or the picture cannot be written (with a message); 2 for a usage fault,
such as more than one character (with the usage line).
</translation>
    </message>
</context>
</TS>
