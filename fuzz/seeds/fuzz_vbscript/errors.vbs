On Error Resume Next
x = 1 / 0
Err.Raise 5
Do While i < 10 : i = i + 1 : Loop
While j < 3
 j = j + 1
Wend
MsgBox Left("abc", 2) & Mid("abc", 2) & Replace("a-b", "-", "+")
