' The language's library: formats, Currency, RegExp, the dictionary, GetRef
x = FormatNumber(1234.5678, 2, -1, 0, -1) & FormatCurrency(-5) & FormatPercent(0.25) & FormatDateTime(Now, 1)
c = CCur("922337203685477.5807") - CCur(1) * 3
Set re = New RegExp
re.Pattern = "(\d+)-(\d+)"
re.Global = True
For Each m In re.Execute("a 12-34 b 5-6")
    s = s & m.SubMatches(1) & m.FirstIndex
Next
y = re.Replace("1-2", "$2$1$&")
Set d = CreateObject("Scripting.Dictionary")
d.Add "k", Array(1, 2)
d("n") = d.Count
For Each k In d.Keys
    s = s & k
Next
Function Twice(v)
    Twice = v * 2
End Function
Set f = GetRef("Twice")
z = f(21) & Escape("a b") & LenB("ab") & Timer
