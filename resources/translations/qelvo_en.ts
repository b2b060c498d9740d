<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AppDelegate</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>搜索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qelvo 源代码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>键盘快捷键</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardCommand</name>
    <message>
        <source>未知选项 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能载入编码数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”在%2版中没有编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”里有%2版中没有编码的字，拼不出词组的编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能画出图片</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageOutput</name>
    <message>
        <source>写不了 .%1 格式的图片（文件名可以以 %2 结尾）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命名管道</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>套接字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不会覆盖 %1：它是%2，不是普通文件（写到标准输出请用 -o -）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能把图片编码为 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入标准输出：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageViewer</name>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一张</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一张</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 张，共 %2 张</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InAppBrowser</name>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在浏览器中打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开这个网页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查网络连接后重新载入，或者复制地址，在浏览器中打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新载入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已复制地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在载入…</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 图标</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORAppearanceVC</name>
    <message>
        <source>跟随系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浅色主题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>深色主题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置主题</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORCharacterFacts</name>
    <message>
        <source>通用规范一级字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通用规范二级字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通用规范三级字</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORDrillAnswerView</name>
    <message>
        <source>（</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正确编码：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORDrillTypedView</name>
    <message>
        <source>已输入：无</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已输入：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORDrillViewController</name>
    <message>
        <source> 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>离开练习</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认或显示答案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删去一个字母</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这次练几个字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1个字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始练习</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在键盘上输入字的五笔编码，空格或回车确认（未输入时显示答案），Esc 离开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刚才错了，再来一次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按任意键继续</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>练习完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最慢的字（点按看详情）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>再练错字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 练习</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>要输入的字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>判定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有收藏的字…
在字的详情里点星标收藏，收藏的字就会在这里练习。
现在可以先练：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这一组里还没有字。
现在可以先练：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共 %1 字 · 今日待复习 %2 · 未练过 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>要输入的字：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刚才的「%1」也可以用%2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>答案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不对，你输入的是 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>依次按 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>也可以用%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正确率 %1%（%2/%3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
每字用时中位数 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
错了 %1 个字：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，用时</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORFavoritesListVC</name>
    <message>
        <source>收藏夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有收藏的字
在字的详情页点右上角的星标，就会收藏到这里</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORFavoritesTableView</name>
    <message>
        <source>取消收藏</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORLearnDetailViewController</name>
    <message>
        <source>分享</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>支持86版和98版，简体和繁体词库</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORLearnViewController</name>
    <message>
        <source>图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学习</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>对照</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全码不同的字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>练习</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>练习统计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>今日待复习 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86版与98版的差异</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORMeViewController</name>
    <message>
        <source>收藏夹:收藏的字,五笔版本:86版或98版,主题外观:暗黑or浅色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应用内评分:欢迎给</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打评分！,网站评价:欢迎给</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写评论!,分享给朋友:与身边的好友一起学习！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>意见反馈:欢迎到网站提需求或bug问题,邮件联系:如有问题欢迎来信,隐私条款:用户使用服务协议,开源地址:现已开源代码，欢迎关注,更多关注:欢迎访问作者博客,更多学习:更多开发者内容推荐,关于应用:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浅色主题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>深色主题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择五笔版本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择五笔版本，用于App显示默认的版本，以便更好的用户体验。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更多学习</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORModel</name>
    <message>
        <source>86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86一级简码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86二级简码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86三级编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86四级编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98一级简码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98二级简码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98三级编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98四级编码</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZOROtherVersionView</name>
    <message>
        <source>86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全码不同</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>简码 %1 仅%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1无此字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>与%1相同</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORPracticePlot</name>
    <message>
        <source>近%1天的练习</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有练习</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1天里复习%2次，正确率%3%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复习次数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正确率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>今天</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORPracticeStatsViewController</name>
    <message>
        <source>练习统计 · 86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>练习统计 · 98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>近 %1 天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各级掌握情况</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复习间隔达到 %1 天的字算作已掌握</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有练习。在学习页的“练习”里选一组字开始。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复习 %1 次，正确率 %2%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&#x3000;已掌握 %2 / %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORReverseRowsModel</name>
    <message>
        <source>编码 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更多…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更多…，还有 %1 个</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORSearchResultModel</name>
    <message>
        <source>更多…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORSearchViewController</name>
    <message>
        <source>单字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>词组</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分享</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查询</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单字或词组 (Ctrl+T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86版或98版 (Ctrl+8, Ctrl+9)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>v86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>v98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单词或词组</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入汉字或词组</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>搜索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查询结果</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORShareFooterView</name>
    <message>
        <source>长按识别二维码下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>支持86版和98版，简体和繁体词库</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORVersionDifferenceDelegate</name>
    <message>
        <source> 86版 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 98版 </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORVersionDifferenceModel</name>
    <message>
        <source>%1，86版 %2，98版 %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORVersionDifferenceViewController</name>
    <message>
        <source>86版与98版的差异</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只看最常用的%1字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共 %1 字</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORVersionHomeViewController</name>
    <message>
        <source>搜索</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORWordDetailParts</name>
    <message>
        <source>分享</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在线词典</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收藏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 86版 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 98版 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编码：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-98版</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORWordFactsView</name>
    <message>
        <source>%1画</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>《通用规范汉字表》%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>简体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>繁体</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KZORWordListViewController</name>
    <message>
        <source>随机排序</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainInterface</name>
    <message>
        <source>五笔86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>五笔98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学习</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>我的</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>返回</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NavigationController</name>
    <message>
        <source>返回</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RVAdvancelDetailViewController</name>
    <message>
        <source>更多学习</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RVCommonAPI</name>
    <message>
        <source> 是一款五笔学习的工具，支持86版和98版，简体和繁体字显示！30000+词库，满足你五笔求知欲望！让大家在零碎时间也可以快速和简单的学习get! </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载链接：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 为一款五笔学习的工具，不断努力打造更多更好方式呈现更有趣的知识，让大家在零碎时间也可以快速和简单的学习get! 
 
1、30000+词库，满足你五笔求知欲望！
2、支持86版和98版，简体和繁体字显示！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有找到邮件程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这台电脑上没有可以写邮件的程序。欢迎用任何邮箱写信到：
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制邮件地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已复制邮件地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>好</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欢迎来信，写下你的问题吧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
 当前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>版本：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>， 系统版本：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>， 设备信息：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RVPageTitleView</name>
    <message>
        <source>分类</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RVRefreshControl</name>
    <message>
        <source>正在随机排序…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>松开即可随机排序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下拉随机排序</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RVSharePicture::RVSharePicture</name>
    <message>
        <source>图片已达最大高度，其后 %1 行未画出</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchTextLimit</name>
    <message>
        <source>放入后共 %1 字，超过搜索框的上限 %2 字，没有放入</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShareSheet</name>
    <message>
        <source>分享</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分享图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存储为 PNG 图片…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拷贝图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用看图程序打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拷贝文字和链接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存储图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已存储到 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存储失败：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片已拷贝到剪贴板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字已拷贝到剪贴板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已在看图程序中打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开：没有可用的看图程序</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutOverview</name>
    <message>
        <source>标签页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前画面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>键盘快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这里没有键盘命令</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShuffleButton</name>
    <message>
        <source>随机排序 (F5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>随机排序</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StoreReview</name>
    <message>
        <source>给 Qelvo 评分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>喜欢 Qelvo 吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轻点星星为它评分。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 星</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>评分已记下，只保存在这台电脑上，不会发送出去。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>以后再说</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StrokeOrderPanel</name>
    <message>
        <source>笔顺</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一笔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一笔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放或暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 笔 / 共 %2 笔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TabBar</name>
    <message>
        <source>标签栏</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>commandline::CommandLine</name>
    <message>
        <source>选项 %1 后面缺少值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知选项 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有“%1”这个命令</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不认识的参数“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>help 只接受一个命令名</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kit::RegularFile</name>
    <message numerus="yes">
        <source>File too large (more than %n bytes)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kit::SaveFailures</name>
    <message>
        <source>收藏没能保存到云端文件 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置没能保存到 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>练习记录没能保存到 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kit::Sheet</name>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>launcher</name>
    <message>
        <source>无法写出帮助：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写出版本：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::Deck</name>
    <message>
        <source>常用500字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>常用1500字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>常用3500字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一级简码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二级简码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>三级编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>四级编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收藏</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::DrillCommand</name>
    <message>
        <source> 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>86版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>对</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跳过，应为 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错，应为 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，也可以用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有练习任何卡片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>练习 %1 张卡，%2 次作答，首次答对 %3 张，正确率 %4%，中位用时 %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>练习 %1 张卡，对 %2 张，正确率 %3%，中位用时 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最慢：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没答对：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（%2）：今天到期 %3 张，新卡 %4 张，共 %5 张</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知选项 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多出的参数“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有“%1”这个卡组；卡组有 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>卡数要是 1 到 %1 的整数，不是“%2”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qelvo drill: 没能载入编码数据
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”里没有%2能练习的单字。可以练习的卡组：
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  %1  %2（%3 张）
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[再来] </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qelvo drill: 读不了标准输入
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qelvo drill: 输入中有一行超过 %1 MiB
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qelvo drill: 写不了输出
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qelvo drill: 练习记录没能写入 %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>qelvo drill: 设置没能保存
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::DrillSession</name>
    <message>
        <source>一级简码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二级简码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>三级简码</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>strokes::StrokesCommand</name>
    <message>
        <source>%1 后面缺少值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--size 取 32 到 1024 像素</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知选项 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一次写一个字，“%1”有 %2 个字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一次写一个字，多出了“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺少 -o：要把图片写到哪个文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺少要写的字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有“%1”的笔顺数据</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
