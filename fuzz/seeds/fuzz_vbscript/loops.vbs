Dim a(3), b()
ReDim b(2)
For Each v In Array(1, "x", #2024-01-01#)
 s = s & v
Next
Select Case s
Case "a", "b": y = 1
Case Is > "z": y = 2
Case Else: y = 3
End Select
